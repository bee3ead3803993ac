// The functions of map_raster.h, handed on to the map module
// (map_raster_module.h), which is loaded from beside the running program on
// the first map.
#include <dlfcn.h>
#include <unistd.h>

#include "trakpic/map_raster_module.h"

namespace {

// Null until the first successful load, then kept for the rest of the run; the four public
// functions all reach the map reader through it.
const MapRasterModule* module = nullptr;

std::string FolderOfThisProgram() {
  char path[4096];
  // readlink adds no terminating null, so the string is built from the returned length:
  // /opt/bin/trakpic gives /opt/bin.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string self(path, static_cast<size_t>(length));
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

bool LoadModule(std::string* whyNot) {
  if (module != nullptr) return true;
  const std::string path = FolderOfThisProgram() + "/" + kMapRasterModuleFile;
  // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = handle != nullptr ? reinterpret_cast<decltype(&TrakpicMapRasterModule)>(
                                       dlsym(handle, kMapRasterModuleEntry))
                                 : nullptr;
  // A failed load leaves module null, so the next map tries again.
  if (entry == nullptr) {
    const char* error = dlerror();
    *whyNot = std::string("the map reader cannot be loaded: ") + (error != nullptr ? error : path);
    return false;
  }
  module = entry();
  return true;
}

}  // namespace

bool OpenMapRaster(const std::string& path, MapRaster** raster, std::string* whyNot) {
  // When loading fails, *raster is not written, so the caller must start it as null.
  return LoadModule(whyNot) && module->open(path, raster, whyNot);
}

void CloseMapRaster(MapRaster* raster) {
  if (raster != nullptr && module != nullptr) module->close(raster);
}

bool PlaceMapRaster(MapRaster* raster, MapProjection projection, const GeoBounds* crop, MapPlacement* placement,
                    std::string* whyNot) {
  // Needs an earlier successful OpenMapRaster, which sets module; nothing is loaded here.
  return module->place(raster, projection, crop, placement, whyNot);
}

bool ReadMapRasterRows(MapRaster* raster, RowQueue* queue, Progress* progress, std::string* whyNot) {
  return module->read(raster, queue, progress, whyNot);
}
