// Makes the demo's map files from the lowland picture, with GDAL:
//   make_demo_maps krajina.png SOUTH,WEST,NORTH,EAST OUT.tif OUT.mbtiles
// - OUT.tif: the picture (Web Mercator, over the bounds given) warped into
//   UTM zone 34N (EPSG:32634), as a national survey would hand it out: a
//   tiled, compressed GeoTIFF with an alpha band, transparent in the corners
//   the turned grid leaves empty;
// - OUT.mbtiles: Web Mercator JPEG tiles cut from OUT.tif at GDAL's own zoom
//   level for it and one level coarser.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kRadius = 6378137.0;  // EPSG:3857's sphere
constexpr double kDegree = 3.14159265358979323846 / 180;

int Fail(const std::string& what) {
  std::fprintf(stderr, "make_demo_maps: %s: %s\n", what.c_str(), CPLGetLastErrorMsg());
  return 1;
}

// Runs a GDAL program's library call with its command-line options.
template <typename Options, typename New, typename Free>
Options* MakeOptions(const char* const* arguments, New make, Free) {
  char** list = nullptr;
  for (const char* const* a = arguments; *a != nullptr; ++a) list = CSLAddString(list, *a);
  Options* options = make(list, nullptr);
  CSLDestroy(list);
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_demo_maps PICTURE.png SOUTH,WEST,NORTH,EAST OUT.tif OUT.mbtiles\n");
    return 2;
  }
  double south, west, north, east;
  if (std::sscanf(argv[2], "%lf,%lf,%lf,%lf", &south, &west, &north, &east) != 4) {
    std::fprintf(stderr, "make_demo_maps: bad bounds %s\n", argv[2]);
    return 2;
  }
  CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
  GDALAllRegister();
  GDALDatasetH picture = GDALOpen(argv[1], GA_ReadOnly);
  if (picture == nullptr) return Fail(std::string("cannot read ") + argv[1]);

  // The picture as it is: Web Mercator over the bounds.
  GDALDatasetH mercator = GDALCreateCopy(GDALGetDriverByName("MEM"), "", picture, FALSE, nullptr, nullptr, nullptr);
  GDALClose(picture);
  if (mercator == nullptr) return Fail("cannot copy the picture");
  const double left = kRadius * west * kDegree, right = kRadius * east * kDegree;
  const double top = kRadius * std::asinh(std::tan(north * kDegree));
  const double bottom = kRadius * std::asinh(std::tan(south * kDegree));
  double transform[6] = {left, (right - left) / GDALGetRasterXSize(mercator), 0,
                         top,  0, -(top - bottom) / GDALGetRasterYSize(mercator)};
  GDALSetGeoTransform(mercator, transform);
  OGRSpatialReferenceH webMercator = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(webMercator, 3857);
  GDALSetSpatialRef(mercator, webMercator);
  OSRDestroySpatialReference(webMercator);

  const char* const warpArguments[] = {"-t_srs", "EPSG:32634", "-r", "bilinear", "-dstalpha", "-of", "GTiff",
                                       "-co", "TILED=YES", "-co", "COMPRESS=DEFLATE", "-overwrite", nullptr};
  GDALWarpAppOptions* warpOptions =
      MakeOptions<GDALWarpAppOptions>(warpArguments, GDALWarpAppOptionsNew, GDALWarpAppOptionsFree);
  int usageError = 0;
  GDALDatasetH utm = GDALWarp(argv[3], nullptr, 1, &mercator, warpOptions, &usageError);
  GDALWarpAppOptionsFree(warpOptions);
  GDALClose(mercator);
  if (utm == nullptr) return Fail(std::string("cannot write ") + argv[3]);

  const char* const tileArguments[] = {"-of", "MBTiles", "-co", "TILE_FORMAT=JPEG", "-co", "QUALITY=85", nullptr};
  GDALTranslateOptions* tileOptions =
      MakeOptions<GDALTranslateOptions>(tileArguments, GDALTranslateOptionsNew, GDALTranslateOptionsFree);
  VSIUnlink(argv[4]);
  GDALDatasetH tiles = GDALTranslate(argv[4], utm, tileOptions, &usageError);
  GDALTranslateOptionsFree(tileOptions);
  GDALClose(utm);
  if (tiles == nullptr) return Fail(std::string("cannot write ") + argv[4]);
  // The coarser level: an overview of the tile set, GDAL's next zoom level.
  int factors[] = {2};
  const bool made = GDALBuildOverviews(tiles, "AVERAGE", 1, factors, 0, nullptr, nullptr, nullptr) == CE_None;
  GDALClose(tiles);
  if (!made) return Fail(std::string("cannot add the coarser level to ") + argv[4]);
  return 0;
}
