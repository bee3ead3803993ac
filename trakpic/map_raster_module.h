// The map reader as a module of its own, trakpic-maps.so beside trakpic:
// GDAL and the hundred libraries it brings are loaded only when a map is
// read, so a PNG, a JPEG or a tile map costs the few MB it did without them.
// The module's one exported function hands over the functions of
// map_raster.h; map_raster_loading.cpp loads it on the first map. What the
// module calls of trakpic's own (the row queue, the progress, the size
// limits) it finds in the trakpic program, which exports its functions.
#pragma once

#include "trakpic/map_raster.h"

struct MapRasterModule {
  bool (*open)(const std::string& path, MapRaster** raster, std::string* whyNot);
  void (*close)(MapRaster* raster);
  bool (*place)(MapRaster* raster, MapProjection projection, const GeoBounds* crop, MapPlacement* placement,
                std::string* whyNot);
  bool (*read)(MapRaster* raster, RowQueue* queue, Progress* progress, std::string* whyNot);
};

constexpr const char* kMapRasterModuleFile = "trakpic-maps.so";
constexpr const char* kMapRasterModuleEntry = "TrakpicMapRasterModule";
extern "C" const MapRasterModule* TrakpicMapRasterModule();
