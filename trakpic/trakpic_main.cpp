// trakpic: turns a PNG or JPEG picture, a map raster (a GeoTIFF or any
// raster GDAL reads) or an MBTiles tile map into a TRAK background program.
//
//   trakpic PICTURE.png|jpg|tif NAME.EXE [--palette FILE.PAL] [--raw OUT] [--preview OUT.png]
//           [--bounds SOUTH,WEST,NORTH,EAST] [--projection web-mercator|plate-carree]
//   trakpic --tiles MAP.mbtiles --bounds SOUTH,WEST,NORTH,EAST NAME.EXE [...]
//
// A map raster is warped into the projection over its own extent, or over
// --bounds when given (map_raster.h); a tile map gives the picture of
// --bounds from its tiles (tile_map.h). Then, as for a picture: it is
// scaled to 1024 x 768 (aspect kept, black border), dithered
// to the palette (default: TRAKO.PAL beside trakpic, else in the installed
// share/trak, else in the current directory) and written as NAME.EXE, which
// paints it onto $TRAK_SCREEN when run as "NAME.EXE /N". --raw also writes
// the 786,432 palette indices alone, --preview the picture as a paletted PNG.
// --bounds records where on Earth the picture lies (georeference.h) in a
// comment line of the program; a map gives its own.
// Options as every command-line tool takes them (--raw=OUT too, and -- before
// a name starting with '-'); --help and --version. Exit status: 0 done, 1
// failed or refused (one line on standard error says why; every file is left
// as it was), 2 wrong usage.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_writes.h"
#include "support/command_line/command_line.h"
#include "support/georeference/georeference.h"
#include "trakpic/background_program.h"
#include "trakpic/map_raster.h"
#include "trakpic/nearest_colour.h"
#include "trakpic/output_checks.h"
#include "trakpic/output_files.h"
#include "trakpic/palette_file.h"
#include "trakpic/picture_reader.h"
#include "trakpic/preview_png.h"
#include "trakpic/screen_picture.h"
#include "trakpic/screen_scaling.h"
#include "trakpic/tile_map.h"

namespace {

constexpr int kDone = kToolDone;
constexpr int kFailed = 1;

constexpr const char* kUsage =
    "usage: trakpic PICTURE.png|jpg|tif NAME.EXE [--palette FILE.PAL] [--raw OUT] [--preview OUT.png]"
    " [--bounds SOUTH,WEST,NORTH,EAST] [--projection web-mercator|plate-carree],"
    " or trakpic --tiles MAP.mbtiles --bounds SOUTH,WEST,NORTH,EAST NAME.EXE [...]";
constexpr const char* kDefaultPaletteName = "TRAKO.PAL";
// Nothing is shown for work that ends within about half a second on a
// terminal or two seconds elsewhere; a terminal line changes at most ten
// times a second.
constexpr ProgressPacing kProgressPacing{std::chrono::milliseconds(500), std::chrono::seconds(2),
                                         std::chrono::milliseconds(100)};

struct Request {
  std::string picturePath;
  std::string programPath;
  std::string palettePath;  // empty: the default
  std::string rawPath;      // empty: none
  std::string previewPath;  // empty: none
  std::string tilesPath;    // empty: the picture is the first name
  std::string boundsText;   // empty: no georeference
  std::string projectionText;
  GeoBounds bounds;
  MapProjection projection = MapProjection::kWebMercator;
};

// The options, each taking a value, and where the value goes.
struct OptionRow {
  const char* name;
  std::string Request::*field;
  const char* value;  // what it takes, for the message when it is missing
};
constexpr OptionRow kOptions[] = {
    {"palette", &Request::palettePath, "a file name"},
    {"raw", &Request::rawPath, "a file name"},
    {"preview", &Request::previewPath, "a file name"},
    {"tiles", &Request::tilesPath, "an MBTiles file"},
    {"bounds", &Request::boundsText, "SOUTH,WEST,NORTH,EAST"},
    {"projection", &Request::projectionText, "web-mercator or plate-carree"},
};

constexpr const char* kProjectionNeedsBounds = "--projection needs --bounds";

// --bounds in the projection --projection names (Web Mercator by default).
// --projection alone serves a map, which has bounds of its own; a tile map
// is Web Mercator and needs bounds.
bool ParseGeoreferenceOptions(Request* request, std::string* whyNot) {
  if (!request->projectionText.empty() && !ParseProjection(request->projectionText, &request->projection, whyNot))
    return false;
  if (!request->tilesPath.empty()) {
    if (request->boundsText.empty()) {
      *whyNot = "--tiles needs --bounds";
      return false;
    }
    if (request->projection != MapProjection::kWebMercator) {
      *whyNot = "tiles are in the web-mercator projection; --projection plate-carree does not go with --tiles";
      return false;
    }
  }
  if (request->boundsText.empty()) return true;
  return ParseBounds(request->boundsText, request->projection, &request->bounds, whyNot);
}

// The georeference comment line for a picture of this size, or nothing
// without bounds.
std::string GeoreferenceComment(const GeoBounds* bounds, MapProjection projection, int pictureWidth,
                                int pictureHeight) {
  if (bounds == nullptr) return "";
  Georeference georeference;
  georeference.bounds = *bounds;
  georeference.projection = projection;
  georeference.pictureWidth = pictureWidth;
  georeference.pictureHeight = pictureHeight;
  FitOnScreen(pictureWidth, pictureHeight, &georeference.left, &georeference.top, &georeference.width,
              &georeference.height);
  return GeoreferenceLine(georeference);
}

bool ParseArguments(int argc, char** argv, Request* request, ToolCommandLine* line, std::string* whyNot) {
  std::vector<ToolOption> options;
  for (const OptionRow& row : kOptions)
    options.push_back({row.name, true, row.value, [&row, request](const std::string& value, std::string*) {
                         request->*(row.field) = value;
                         return true;
                       }});
  if (!ParseToolCommandLine(argc, argv, options, line, whyNot)) return false;
  if (line->help || line->version) return true;
  const size_t names = request->tilesPath.empty() ? 2 : 1;
  if (line->names.size() != names) {
    *whyNot = line->names.size() > names ? "too many file names"
              : names == 2             ? "a picture and a program name are needed"
                                       : "a program name is needed";
    return false;
  }
  request->picturePath = names == 2 ? line->names[0] : request->tilesPath;
  request->programPath = line->names.back();
  return ParseGeoreferenceOptions(request, whyNot);
}

std::string FolderOfThisProgram() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string self(path, static_cast<size_t>(length));
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? "" : self.substr(0, slash);
}

// TRAKO.PAL beside the tool (it lives in the program folder), else where an
// installation keeps it (the tool in PREFIX/lib/trak, the data in
// PREFIX/share/trak), else in the current directory.
std::string DefaultPalettePath() {
  std::string folder = FolderOfThisProgram();
  if (!folder.empty()) {
    for (const std::string& place : {folder + "/", folder + "/../../share/trak/"}) {
      std::string path = place + kDefaultPaletteName;
      if (access(path.c_str(), F_OK) == 0) return path;
    }
  }
  return kDefaultPaletteName;
}

// The programs offer only "*.EXE" files, and a trip file keeps at most 12
// characters of the name: say so, but make the file all the same.
void WarnAboutName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".EXE") != 0)
    std::fprintf(stderr, "trakpic: note: %s does not end in .EXE, so the editor will not offer it\n", name.c_str());
  else if (name.size() > 12)
    std::fprintf(stderr, "trakpic: note: %s is longer than 12 characters, which a trip file cannot keep\n",
                 name.c_str());
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "trakpic: %s\n", message.c_str());
  return kFailed;
}

// Writes the parts into the pending file; on failure all pending files go.
bool Fill(PendingFile* file, std::initializer_list<const std::vector<uint8_t>*> parts,
          std::vector<PendingFile>* pending, std::string* whyNot) {
  if (FillPendingFile(file, parts, whyNot)) return true;
  DiscardFiles(pending);
  return false;
}

// Where the picture's source says it lies, and the notes to print once the
// program is made.
struct SourcePlace {
  bool hasBounds = false;
  GeoBounds bounds;
  TilePlacement tiles;  // of a tile map
  std::vector<std::string> notes;
};

// Opens the picture, map or tile map the request names and finds its
// bounds: a map's own (or --bounds, which crop it), else --bounds. Returns
// kDone, or kFailed or kToolWrongUsage with whyNot set.
int OpenSource(const Request& request, PictureFile* picture, SourcePlace* place, std::string* whyNot) {
  const bool bounds = !request.boundsText.empty();
  if (!request.tilesPath.empty()) {
    if (!OpenTileMap(request.tilesPath, request.bounds, &picture->tiles, &place->tiles, whyNot)) return kFailed;
    picture->kind = PictureKind::kTileMap;
    picture->path = request.tilesPath;
    place->hasBounds = true;
    place->bounds = request.bounds;
    return kDone;
  }
  if (!OpenPicture(request.picturePath, picture, whyNot)) return kFailed;
  if (picture->kind == PictureKind::kMapRaster) {
    MapPlacement map;
    if (!PlaceMapRaster(picture->raster, request.projection, bounds ? &request.bounds : nullptr, &map, whyNot)) {
      ClosePicture(picture);
      return kFailed;
    }
    if (map.georeferenced) {
      place->hasBounds = true;
      place->bounds = bounds ? request.bounds : map.bounds;
      return kDone;
    }
    place->notes.push_back(request.picturePath + " has no georeference; it is read as a plain picture");
  }
  if (!bounds && !request.projectionText.empty()) {
    ClosePicture(picture);
    *whyNot = kProjectionNeedsBounds;
    return kToolWrongUsage;
  }
  place->hasBounds = bounds;
  place->bounds = request.bounds;
  return kDone;
}

int MakeProgram(const Request& request, const OutputModes& modes) {
  std::string whyNot;
  Palette palette;
  std::string palettePath = request.palettePath.empty() ? DefaultPalettePath() : request.palettePath;
  if (!ReadPaletteFile(palettePath, &palette, &whyNot)) return Fail(whyNot);
  PictureFile picture;
  SourcePlace place;
  const int opened = OpenSource(request, &picture, &place, &whyNot);
  if (opened == kToolWrongUsage) return WrongUsage("trakpic", kUsage, whyNot);
  if (opened != kDone) return Fail(whyNot);

  // Nothing is written over an input or twice, and each output gets its
  // temporary before the long work, so an unwritable folder is told at once.
  // The program comes last, as it is renamed last.
  std::vector<std::string> outputs;
  if (!request.rawPath.empty()) outputs.push_back(request.rawPath);
  if (!request.previewPath.empty()) outputs.push_back(request.previewPath);
  outputs.push_back(request.programPath);
  std::vector<PendingFile> pending;
  bool ready = CheckOutputs(request.picturePath, palettePath, request.programPath, request.rawPath,
                            request.previewPath, &whyNot);
  for (size_t i = 0; ready && i < outputs.size(); ++i) {
    PendingFile file;
    ready = OpenPendingFile(outputs[i], i + 1 == outputs.size() ? modes.program : modes.data, &file, &whyNot);
    if (ready) pending.push_back(file);
  }
  if (!ready) {
    DiscardFiles(&pending);
    ClosePicture(&picture);
    return Fail(whyNot);
  }

  const std::string name = BaseName(request.programPath);
  Progress progress = StartProgress("trakpic: making " + name, kProgressPacing);
  NearestColourTable table = MakeNearestColourTable(palette);
  ScreenPicture screen;
  PictureSize size;
  bool made = MakeScreenPicture(&picture, &table, &progress, &screen, &size, &whyNot);
  EndProgress(&progress);
  if (made && picture.kind == PictureKind::kTileMap && MissingTiles(picture.tiles) > 0)
    place.notes.push_back(std::to_string(MissingTiles(picture.tiles)) + " of the " +
                          std::to_string(place.tiles.tiles) + " tiles at zoom " + std::to_string(place.tiles.zoom) +
                          " are missing from " + request.picturePath + "; they are left as colour 0");
  ClosePicture(&picture);
  if (!made) {
    DiscardFiles(&pending);
    return Fail(whyNot);
  }

  // Everything is complete in the temporaries before any is renamed.
  const std::string georeference =
      GeoreferenceComment(place.hasBounds ? &place.bounds : nullptr, request.projection, size.width, size.height);
  size_t next = 0;
  if (!request.rawPath.empty() && !Fill(&pending[next++], {&screen}, &pending, &whyNot)) return Fail(whyNot);
  if (!request.previewPath.empty()) {
    std::vector<uint8_t> png = EncodePreviewPng(screen, palette);
    if (png.empty()) {
      DiscardFiles(&pending);
      return Fail("cannot encode the preview " + request.previewPath);
    }
    if (!Fill(&pending[next++], {&png}, &pending, &whyNot)) return Fail(whyNot);
  }
  // The script block and the picture are written as they are, not copied
  // into one buffer first.
  const std::vector<uint8_t> script = BackgroundProgramScript(name, georeference);
  if (!Fill(&pending[next], {&script, &screen}, &pending, &whyNot)) return Fail(whyNot);
  if (!CommitFiles(&pending, &whyNot)) return Fail(whyNot);

  int left = 0, top = 0, width = 0, height = 0;
  FitOnScreen(size.width, size.height, &left, &top, &width, &height);
  std::printf("trakpic: %s made from %s (%d x %d, shown %d x %d at %d, %d)\n", request.programPath.c_str(),
              request.picturePath.c_str(), size.width, size.height, width, height, left, top);
  for (const std::string& note : place.notes) std::fprintf(stderr, "trakpic: note: %s\n", note.c_str());
  WarnAboutName(name);
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  ToolCommandLine line;
  std::string whyNot;
  const bool parsed = ParseArguments(argc, argv, &request, &line, &whyNot);
  if (const int code = EndOnUsage("trakpic", kUsage, parsed, line, whyNot); code >= 0) return code;
  RemoveTemporariesOnSignals();
  return MakeProgram(request, ModesFromUmask());
}
