// The map module: GDAL is reached from this file alone (map_raster_module.h).
#include "trakpic/map_raster_module.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <gdalwarper.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "trakpic/picture_reader.h"
#include "trakpic/screen_scaling.h"
#include "trakpic/web_mercator.h"

namespace {

constexpr GIntBig kGdalCacheBytes = 4 * 1024 * 1024;
constexpr double kWarpMemoryBytes = 8 * 1024 * 1024;
constexpr size_t kLargestStripBytes = 16 * 1024 * 1024;
// The warp's transformer is interpolated between exact points, off by at
// most this many pixels (GDAL's own default for gdalwarp).
constexpr double kWarpErrorPixels = 0.125;

enum class ColourBands { kGrey, kRgb, kColourTable };

// GDAL once per run: every driver, its block cache small, no .aux.xml side
// files written beside a map on closing, and its messages kept for the one
// line trakpic prints instead of printed by GDAL.
void StartGdal() {
  static bool started = false;
  if (started) return;
  started = true;
  CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
  CPLSetErrorHandler(CPLQuietErrorHandler);
  GDALAllRegister();
  GDALSetCacheMax64(kGdalCacheBytes);
}

// GDAL's last error, its first line, or otherwise.
std::string GdalMessage(const char* otherwise) {
  std::string message = CPLGetLastErrorMsg();
  message = message.substr(0, message.find('\n'));
  return message.empty() ? otherwise : message;
}

struct Extent {
  double west = 0, south = 0, east = 0, north = 0;  // in the projection's units
};

// The world the projection shows, in its units (metres or degrees).
Extent WorldOf(MapProjection projection) {
  if (projection == MapProjection::kWebMercator)
    return {-kMercatorHalfWorld, -kMercatorHalfWorld, kMercatorHalfWorld, kMercatorHalfWorld};
  return {-180, -90, 180, 90};
}

Extent ExtentOfBounds(const GeoBounds& bounds, MapProjection projection) {
  if (projection == MapProjection::kPlateCarree) return {bounds.west, bounds.south, bounds.east, bounds.north};
  return {MercatorEasting(bounds.west), MercatorNorthing(bounds.south), MercatorEasting(bounds.east),
          MercatorNorthing(bounds.north)};
}

GeoBounds BoundsOfExtent(const Extent& extent, MapProjection projection) {
  if (projection == MapProjection::kPlateCarree) return {extent.south, extent.west, extent.north, extent.east};
  return {LatitudeOfNorthing(extent.south), LongitudeOfEasting(extent.west), LatitudeOfNorthing(extent.north),
          LongitudeOfEasting(extent.east)};
}

Extent Overlap(const Extent& a, const Extent& b) {
  return {std::max(a.west, b.west), std::max(a.south, b.south), std::min(a.east, b.east),
          std::min(a.north, b.north)};
}

bool IsEmpty(const Extent& extent) { return !(extent.west < extent.east && extent.south < extent.north); }

// How rows of a dataset become red, green, blue and coverage.
struct BandReading {
  GDALDatasetH dataset = nullptr;
  int width = 0, height = 0;
  ColourBands colours = ColourBands::kGrey;
  std::array<int, 3> colourBands = {1, 1, 1};
  GDALRasterBandH coverage = nullptr;  // null: every pixel holds the map
  int coverageBand = 0;                // the coverage's band number when it is a band of the dataset
  double coverageFull = 255;           // the coverage band's value for "all of the pixel"
  bool sixteenBits = false;            // colour samples read as 16 bits
  const std::vector<std::array<uint8_t, 4>>* table = nullptr;  // a colour table: red, green, blue, alpha
};

}  // namespace

struct MapRaster {
  std::string path;
  GDALDatasetH source = nullptr;
  std::vector<std::array<uint8_t, 4>> table;
  // A map much larger than the screen is first averaged into `reduced` (in
  // memory, its coordinate system and georeference the source's, scaled),
  // which GDAL then warps; otherwise GDAL warps the source itself.
  GDALDatasetH reduced = nullptr;
  int reduction = 1;
  BandReading sourceReading;     // the source's rows, for the plain picture or the averaging
  GDALDatasetH warped = nullptr;  // null: the source is read as it stands
  BandReading pictureReading;    // the picture's rows: the warped map's, or the source's
};

namespace {

// The source's bands as trakpic reads them.
struct SourceBands {
  ColourBands colours = ColourBands::kGrey;
  std::vector<int> colour;  // one band (grey or indices) or three
  int alpha = 0;            // 0: none
  GDALDataType type = GDT_Byte;
};

bool ChooseBands(const MapRaster& raster, SourceBands* bands, std::string* whyNot) {
  const int count = GDALGetRasterCount(raster.source);
  if (count < 1) {
    *whyNot = raster.path + " has no raster bands";
    return false;
  }
  for (int b = 1; b <= count; ++b)
    if (GDALGetRasterColorInterpretation(GDALGetRasterBand(raster.source, b)) == GCI_AlphaBand) bands->alpha = b;
  if (bands->alpha == 0 && (count == 2 || count == 4)) bands->alpha = count;
  GDALRasterBandH first = GDALGetRasterBand(raster.source, 1);
  if (GDALGetRasterColorTable(first) != nullptr) {
    bands->colours = ColourBands::kColourTable;
    bands->colour = {1};
  } else if (count - (bands->alpha != 0 ? 1 : 0) >= 3) {
    bands->colours = ColourBands::kRgb;
    bands->colour = {1, 2, 3};
  } else {
    bands->colour = {1};
  }
  bands->type = GDALGetRasterDataType(first);
  if (bands->type != GDT_Byte && bands->type != GDT_UInt16 && bands->type != GDT_Int16) {
    *whyNot = raster.path + " has " + GDALGetDataTypeName(bands->type) +
              " samples; trakpic reads 8- or 16-bit ones (Byte, UInt16, Int16)";
    return false;
  }
  return true;
}

void KeepColourTable(MapRaster* raster) {
  GDALColorTableH table = GDALGetRasterColorTable(GDALGetRasterBand(raster->source, 1));
  raster->table.assign(65536, {0, 0, 0, 0});
  const int entries = std::min(65536, GDALGetColorEntryCount(table));
  for (int i = 0; i < entries; ++i) {
    GDALColorEntry entry;
    if (GDALGetColorEntryAsRGB(table, i, &entry) == 0) continue;
    auto level = [](short value) { return static_cast<uint8_t>(std::clamp<int>(value, 0, 255)); };
    raster->table[i] = {level(entry.c1), level(entry.c2), level(entry.c3), level(entry.c4)};
  }
}

bool HasGeoreference(GDALDatasetH source) {
  double transform[6];
  if (GDALGetSpatialRef(source) != nullptr && GDALGetGeoTransform(source, transform) == CE_None) return true;
  return GDALGetGCPCount(source) > 0 && GDALGetGCPSpatialRef(source) != nullptr;
}

// The source's own bands: the colour bands, and its alpha band or its
// nodata mask as the coverage.
BandReading SourceReadingOf(const MapRaster& raster, const SourceBands& bands) {
  BandReading reading;
  reading.dataset = raster.source;
  reading.width = GDALGetRasterXSize(raster.source);
  reading.height = GDALGetRasterYSize(raster.source);
  reading.colours = bands.colours;
  for (size_t i = 0; i < 3; ++i) reading.colourBands[i] = bands.colour[std::min(i, bands.colour.size() - 1)];
  reading.sixteenBits = bands.type != GDT_Byte;
  reading.table = &raster.table;
  if (bands.alpha != 0) {
    reading.coverage = GDALGetRasterBand(raster.source, bands.alpha);
    reading.coverageBand = bands.alpha;
    const GDALDataType type = GDALGetRasterDataType(reading.coverage);
    reading.coverageFull = type == GDT_UInt16 ? 65535 : type == GDT_Int16 ? 32767 : 255;
  } else {
    GDALRasterBandH first = GDALGetRasterBand(raster.source, 1);
    if ((GDALGetMaskFlags(first) & GMF_ALL_VALID) == 0) reading.coverage = GDALGetMaskBand(first);
  }
  return reading;
}

// The warp's target: the projection's coordinate system with longitude (or
// easting) first, as a geotransform has it.
std::string TargetWkt(MapProjection projection) {
  OGRSpatialReferenceH reference = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(reference, projection == MapProjection::kWebMercator ? 3857 : 4326);
  OSRSetAxisMappingStrategy(reference, OAMS_TRADITIONAL_GIS_ORDER);
  char* text = nullptr;
  OSRExportToWkt(reference, &text);
  std::string wkt = text != nullptr ? text : "";
  CPLFree(text);
  OSRDestroySpatialReference(reference);
  return wkt;
}

// How many map pixels go into one warped pixel along each axis: as many as
// keep the warped picture at least as large as its place on the screen.
int ReductionFor(double width, double height) {
  int left, top, fittedWidth, fittedHeight;
  FitOnScreen(static_cast<int>(width), static_cast<int>(height), &left, &top, &fittedWidth, &fittedHeight);
  return std::max(1, static_cast<int>(std::min(width / fittedWidth, height / fittedHeight)));
}

// What the warp of a dataset into the projection gives.
struct WarpPlan {
  void* transformer = nullptr;  // exact; the caller destroys it unless it is handed on
  double pixel = 0;             // the warped pixel's side at the dataset's own resolution
  Extent own;                   // the dataset's extent in the projection
};

bool PlanWarp(GDALDatasetH dataset, const std::string& path, MapProjection projection, WarpPlan* plan,
              std::string* whyNot) {
  const std::string wkt = TargetWkt(projection);
  char** options = CSLSetNameValue(nullptr, "DST_SRS", wkt.c_str());
  CPLErrorReset();
  plan->transformer = GDALCreateGenImgProjTransformer2(dataset, nullptr, options);
  CSLDestroy(options);
  double transform[6], extent[4];
  int width = 0, height = 0;
  if (plan->transformer == nullptr || GDALSuggestedWarpOutput2(dataset, GDALGenImgProjTransform, plan->transformer,
                                                               transform, &width, &height, extent, 0) != CE_None) {
    if (plan->transformer != nullptr) GDALDestroyGenImgProjTransformer(plan->transformer);
    plan->transformer = nullptr;
    *whyNot = "cannot place " + path + " in the " +
              (projection == MapProjection::kWebMercator ? "web-mercator" : "plate-carree") +
              " projection: " + GdalMessage("GDAL cannot transform its coordinates");
    return false;
  }
  plan->pixel = transform[1];
  // GDAL's extent is rounded to whole pixels; the map's own edges, traced
  // through the transformer, give it exactly.
  constexpr int kSteps = 64;
  const double columns = GDALGetRasterXSize(dataset), rows = GDALGetRasterYSize(dataset);
  std::vector<double> x, y, z;
  for (int i = 0; i <= kSteps; ++i) {
    const double along = static_cast<double>(i) / kSteps;
    const double edgePoints[4][2] = {{along * columns, 0}, {along * columns, rows}, {0, along * rows},
                                     {columns, along * rows}};
    for (const auto& point : edgePoints) {
      x.push_back(point[0]);
      y.push_back(point[1]);
      z.push_back(0);
    }
  }
  std::vector<int> transformed(x.size(), 0);
  GDALGenImgProjTransform(plan->transformer, FALSE, static_cast<int>(x.size()), x.data(), y.data(), z.data(),
                          transformed.data());
  Extent own{extent[2], extent[3], extent[0], extent[1]};
  bool any = false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!transformed[i]) continue;
    any = true;
    own = {std::min(own.west, x[i]), std::min(own.south, y[i]), std::max(own.east, x[i]), std::max(own.north, y[i])};
  }
  if (!any) own = {extent[0], extent[1], extent[2], extent[3]};
  plan->own = Overlap(own, WorldOf(projection));
  return true;
}

// The dataset's georeference with its pixels `reduction` times larger.
void CopyReducedGeoreference(GDALDatasetH from, GDALDatasetH to, int reduction) {
  double transform[6];
  if (GDALGetGeoTransform(from, transform) == CE_None) {
    for (int i : {1, 2, 4, 5}) transform[i] *= reduction;
    GDALSetGeoTransform(to, transform);
    GDALSetSpatialRef(to, GDALGetSpatialRef(from));
    return;
  }
  std::vector<GDAL_GCP> points(GDALGetGCPs(from), GDALGetGCPs(from) + GDALGetGCPCount(from));
  for (GDAL_GCP& point : points) {
    point.dfGCPPixel /= reduction;
    point.dfGCPLine /= reduction;
  }
  GDALSetGCPs2(to, static_cast<int>(points.size()), points.data(), GDALGetGCPSpatialRef(from));
}

// The in-memory dataset the source is averaged into: red, green, blue and
// alpha, a byte each.
bool MakeReduced(MapRaster* raster, std::string* whyNot) {
  const int width = (raster->sourceReading.width + raster->reduction - 1) / raster->reduction;
  const int height = (raster->sourceReading.height + raster->reduction - 1) / raster->reduction;
  CPLErrorReset();
  raster->reduced = GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 4, GDT_Byte, nullptr);
  if (raster->reduced == nullptr) {
    *whyNot = "out of memory reading " + raster->path;
    return false;
  }
  GDALSetRasterColorInterpretation(GDALGetRasterBand(raster->reduced, 4), GCI_AlphaBand);
  CopyReducedGeoreference(raster->source, raster->reduced, raster->reduction);
  return true;
}

GDALWarpOptions* MakeWarpOptions(GDALDatasetH from, const std::vector<int>& bands, int alpha, GDALDataType type,
                                 GDALResampleAlg resampling, void* transformer) {
  GDALWarpOptions* options = GDALCreateWarpOptions();
  options->hSrcDS = from;
  options->eResampleAlg = resampling;
  options->eWorkingDataType = type;
  const int count = static_cast<int>(bands.size());
  options->nBandCount = count;
  options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int) * count));
  options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int) * count));
  for (int i = 0; i < count; ++i) {
    options->panSrcBands[i] = bands[i];
    options->panDstBands[i] = i + 1;
  }
  options->nSrcAlphaBand = alpha;
  options->nDstAlphaBand = count + 1;
  int hasNoData = 0;
  const double noData = GDALGetRasterNoDataValue(GDALGetRasterBand(from, bands[0]), &hasNoData);
  if (hasNoData != 0) {
    options->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double) * count));
    for (int i = 0; i < count; ++i) {
      int has = 0;
      const double value = GDALGetRasterNoDataValue(GDALGetRasterBand(from, bands[i]), &has);
      options->padfSrcNoDataReal[i] = has != 0 ? value : noData;
    }
    // Red, green and blue are no data only where all three hold their value.
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "UNIFIED_SRC_NODATA", "YES");
  }
  options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "0");
  options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "DST_ALPHA_MAX", "255");
  options->dfWarpMemoryLimit = kWarpMemoryBytes;
  options->pfnTransformer = GDALApproxTransform;
  options->pTransformerArg = transformer;
  return options;
}

// Warps `from` (the source, or its reduced copy) over extent into a virtual
// dataset whose pixels GDAL computes as they are read.
bool MakeWarped(MapRaster* raster, GDALDatasetH from, ColourBands colours, const std::vector<int>& bands, int alpha,
                GDALDataType type, GDALResampleAlg resampling, WarpPlan* plan, const Extent& extent,
                std::string* whyNot) {
  const int width = std::max(1, static_cast<int>(std::lround((extent.east - extent.west) / plan->pixel)));
  const int height = std::max(1, static_cast<int>(std::lround((extent.north - extent.south) / plan->pixel)));
  double target[6] = {extent.west, (extent.east - extent.west) / width, 0,
                      extent.north, 0, -(extent.north - extent.south) / height};
  GDALSetGenImgProjTransformerDstGeoTransform(plan->transformer, target);
  void* approximate = GDALCreateApproxTransformer(GDALGenImgProjTransform, plan->transformer, kWarpErrorPixels);
  GDALApproxTransformerOwnsSubtransformer(approximate, TRUE);
  plan->transformer = nullptr;
  GDALWarpOptions* options = MakeWarpOptions(from, bands, alpha, type, resampling, approximate);
  CPLErrorReset();
  // The warped dataset owns the transformer from here on.
  raster->warped = GDALCreateWarpedVRT(from, width, height, target, options);
  GDALDestroyWarpOptions(options);
  if (raster->warped == nullptr) {
    GDALDestroyApproxTransformer(approximate);
    *whyNot = "cannot warp " + raster->path + ": " + GdalMessage("GDAL gave no reason");
    return false;
  }
  BandReading& reading = raster->pictureReading;
  reading.dataset = raster->warped;
  reading.colours = colours;
  reading.width = width;
  reading.height = height;
  const int count = static_cast<int>(bands.size());
  reading.colourBands = count == 3 ? std::array<int, 3>{1, 2, 3} : std::array<int, 3>{1, 1, 1};
  reading.coverage = GDALGetRasterBand(raster->warped, count + 1);
  reading.coverageBand = count + 1;
  reading.coverageFull = 255;
  reading.sixteenBits = type != GDT_Byte;
  reading.table = &raster->table;
  return true;
}

bool PlaceWarpedRaster(MapRaster* raster, const SourceBands& bands, MapProjection projection, const GeoBounds* crop,
                       MapPlacement* placement, std::string* whyNot) {
  if (RefusedForSize(raster->sourceReading.width, raster->sourceReading.height, raster->path, whyNot)) return false;
  WarpPlan plan;
  if (!PlanWarp(raster->source, raster->path, projection, &plan, whyNot)) return false;
  const Extent extent = crop != nullptr ? ExtentOfBounds(*crop, projection) : plan.own;
  if (IsEmpty(plan.own) || IsEmpty(Overlap(plan.own, extent))) {
    GDALDestroyGenImgProjTransformer(plan.transformer);
    *whyNot = crop != nullptr ? raster->path + " has no pixel inside the bounds"
                              : raster->path + " lies outside the world the projection shows";
    return false;
  }
  const double across = std::max(1.0, (extent.east - extent.west) / plan.pixel);
  const double down = std::max(1.0, (extent.north - extent.south) / plan.pixel);
  raster->reduction = ReductionFor(across, down);
  int left, top, fittedWidth, fittedHeight;
  FitOnScreen(static_cast<int>(across), static_cast<int>(down), &left, &top, &fittedWidth, &fittedHeight);
  bool made = false;
  if (raster->reduction == 1) {
    // A map smaller than its place on the screen is enlarged by the warp,
    // interpolated (a colour table's indices taken as they are), so its
    // edges fall on the screen's pixels; a larger one keeps its own pixels.
    GDALResampleAlg resampling = GRA_NearestNeighbour;
    if (across < fittedWidth) {
      plan.pixel = (extent.east - extent.west) / fittedWidth;
      if (bands.colours != ColourBands::kColourTable) resampling = GRA_Bilinear;
    }
    made = MakeWarped(raster, raster->source, bands.colours, bands.colour, bands.alpha, bands.type, resampling, &plan,
                      extent, whyNot);
  } else {
    GDALDestroyGenImgProjTransformer(plan.transformer);
    plan.transformer = nullptr;
    made = MakeReduced(raster, whyNot) && PlanWarp(raster->reduced, raster->path, projection, &plan, whyNot) &&
           MakeWarped(raster, raster->reduced, ColourBands::kRgb, {1, 2, 3}, 4, GDT_Byte, GRA_Bilinear, &plan, extent,
                      whyNot);
  }
  if (plan.transformer != nullptr) GDALDestroyGenImgProjTransformer(plan.transformer);
  if (!made) return false;
  placement->georeferenced = true;
  placement->bounds = BoundsOfExtent(extent, projection);
  placement->width = raster->pictureReading.width;
  placement->height = raster->pictureReading.height;
  return true;
}

// 16-bit samples to 8, as libpng scales a 16-bit PNG's.
uint8_t EightBits(uint16_t value) { return static_cast<uint8_t>((value * 255u + 32767u) / 65535u); }

// Rows first .. first + count - 1 into out (rows of stride bytes), as red,
// green, blue and (with a coverage) the coverage. False when GDAL fails.
bool ReadRows(const BandReading& reading, int first, int count, uint8_t* out, size_t stride,
              std::vector<uint16_t>* wide, std::vector<uint8_t>* entryAlpha) {
  const int width = reading.width;
  const int pixelBytes = reading.coverage != nullptr ? 4 : 3;
  const size_t pixels = static_cast<size_t>(width) * count;
  const bool table = reading.colours == ColourBands::kColourTable;
  const int bandCount = table ? 1 : 3;
  auto at = [&](size_t i) { return out + (i / width) * stride + (i % width) * pixelBytes; };
  std::array<int, 4> bands = {reading.colourBands[0], reading.colourBands[1], reading.colourBands[2],
                              reading.coverageBand};
  CPLErr error = CE_None;
  if (!table && !reading.sixteenBits && reading.coverageBand != 0 && reading.coverageFull == 255) {
    // Colour and coverage in one read, as GDAL decodes them together.
    return GDALDatasetRasterIO(reading.dataset, GF_Read, 0, first, width, count, out, width, count, GDT_Byte, 4,
                               bands.data(), 4, static_cast<GSpacing>(stride), 1) == CE_None;
  }
  if (!table && !reading.sixteenBits) {
    error = GDALDatasetRasterIO(reading.dataset, GF_Read, 0, first, width, count, out, width, count, GDT_Byte, 3,
                                bands.data(), pixelBytes, static_cast<GSpacing>(stride), 1);
  } else {
    wide->resize(pixels * bandCount);
    entryAlpha->resize(table ? pixels : 0);
    error = GDALDatasetRasterIO(reading.dataset, GF_Read, 0, first, width, count, wide->data(), width, count,
                                GDT_UInt16, bandCount, bands.data(), 2 * bandCount,
                                static_cast<GSpacing>(2) * bandCount * width, 2);
    for (size_t i = 0; error == CE_None && i < pixels; ++i) {
      uint8_t* pixel = at(i);
      if (table) {
        const std::array<uint8_t, 4>& entry = (*reading.table)[(*wide)[i]];
        pixel[0] = entry[0], pixel[1] = entry[1], pixel[2] = entry[2];
        (*entryAlpha)[i] = entry[3];
      } else {
        for (int c = 0; c < 3; ++c) pixel[c] = EightBits((*wide)[i * 3 + c]);
      }
    }
  }
  if (error != CE_None || reading.coverage == nullptr) return error == CE_None;
  if (reading.coverageFull != 255) {
    wide->resize(pixels);
    error = GDALRasterIO(reading.coverage, GF_Read, 0, first, width, count, wide->data(), width, count, GDT_UInt16, 0,
                         0);
    for (size_t i = 0; error == CE_None && i < pixels; ++i)
      at(i)[3] = static_cast<uint8_t>(std::min(255.0, std::round((*wide)[i] * 255 / reading.coverageFull)));
  } else {
    error = GDALRasterIO(reading.coverage, GF_Read, 0, first, width, count, out + 3, width, count, GDT_Byte, 4,
                         static_cast<GSpacing>(stride));
  }
  // A colour table entry's own alpha covers less still (a transparent index).
  for (size_t i = 0; error == CE_None && table && i < pixels; ++i) at(i)[3] = std::min(at(i)[3], (*entryAlpha)[i]);
  return error == CE_None;
}

// How many rows to read at once: a row of the dataset's blocks (GDAL then
// decodes or warps each block once, with little kept in its cache), at most
// kLargestStripBytes.
int StripRows(const BandReading& reading, size_t stride) {
  int blockWidth = 0, blockRows = 1;
  GDALGetBlockSize(GDALGetRasterBand(reading.dataset, 1), &blockWidth, &blockRows);
  return std::max(1, std::min({blockRows, reading.height, static_cast<int>(kLargestStripBytes / stride)}));
}

// Averages the source, reduction x reduction pixels into one, into the
// reduced dataset: the colour weighted by the coverage, and the coverage.
bool FillReduced(MapRaster* raster, Progress* progress, double progressShare) {
  const BandReading& reading = raster->sourceReading;
  const int k = raster->reduction;
  const int width = GDALGetRasterXSize(raster->reduced);
  const bool covered = reading.coverage != nullptr;
  const int pixelBytes = covered ? 4 : 3;
  const size_t stride = static_cast<size_t>(reading.width) * pixelBytes;
  const int stripRows = StripRows(reading, stride);
  std::vector<uint8_t> strip(stride * stripRows), out(static_cast<size_t>(width) * 4);
  std::vector<uint32_t> sums(static_cast<size_t>(width) * 4);
  std::vector<uint16_t> wide;
  std::vector<uint8_t> entryAlpha;
  int bands[4] = {1, 2, 3, 4};
  for (int first = 0; first < reading.height; first += stripRows) {
    const int count = std::min(stripRows, reading.height - first);
    if (!ReadRows(reading, first, count, strip.data(), stride, &wide, &entryAlpha)) return false;
    for (int r = 0; r < count; ++r) {
      const uint8_t* in = strip.data() + r * stride;
      uint32_t* sum = sums.data();
      for (int x = 0, left = k; x < reading.width; ++x, in += pixelBytes) {
        const uint32_t cover = covered ? in[3] : 255;
        sum[0] += in[0] * cover, sum[1] += in[1] * cover, sum[2] += in[2] * cover, sum[3] += cover;
        if (--left == 0) sum += 4, left = k;
      }
      const int row = first + r;
      if ((row + 1) % k != 0 && row + 1 != reading.height) continue;
      // The last source row of a reduced row: it is complete.
      for (int x = 0; x < width; ++x) {
        uint32_t* pixelSum = &sums[static_cast<size_t>(x) * 4];
        uint8_t* pixel = &out[static_cast<size_t>(x) * 4];
        for (int c = 0; c < 3; ++c)
          pixel[c] = static_cast<uint8_t>(pixelSum[3] == 0 ? 0 : (pixelSum[c] + pixelSum[3] / 2) / pixelSum[3]);
        pixel[3] = static_cast<uint8_t>((pixelSum[3] + k * k / 2) / (k * k));
        pixelSum[0] = pixelSum[1] = pixelSum[2] = pixelSum[3] = 0;
      }
      if (GDALDatasetRasterIO(raster->reduced, GF_Write, 0, row / k, width, 1, out.data(), width, 1, GDT_Byte, 4,
                              bands, 4, static_cast<GSpacing>(width) * 4, 1) != CE_None)
        return false;
    }
    if (progress != nullptr) ReportProgress(progress, progressShare * (first + count) / reading.height);
  }
  return true;
}

bool OpenRaster(const std::string& path, MapRaster** raster, std::string* whyNot) {
  StartGdal();
  CPLErrorReset();
  GDALDatasetH source = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
  if (source == nullptr) {
    *whyNot = GdalMessage("");
    return false;
  }
  *raster = new MapRaster;
  (*raster)->path = path;
  (*raster)->source = source;
  return true;
}

void CloseRaster(MapRaster* raster) {
  if (raster->warped != nullptr) GDALClose(raster->warped);
  if (raster->reduced != nullptr) GDALClose(raster->reduced);
  if (raster->source != nullptr) GDALClose(raster->source);
  delete raster;
}

bool PlaceRaster(MapRaster* raster, MapProjection projection, const GeoBounds* crop, MapPlacement* placement,
                 std::string* whyNot) {
  SourceBands bands;
  if (!ChooseBands(*raster, &bands, whyNot)) return false;
  if (bands.colours == ColourBands::kColourTable) KeepColourTable(raster);
  raster->sourceReading = SourceReadingOf(*raster, bands);
  if (HasGeoreference(raster->source))
    return PlaceWarpedRaster(raster, bands, projection, crop, placement, whyNot);
  raster->pictureReading = raster->sourceReading;
  if (RefusedForSize(raster->pictureReading.width, raster->pictureReading.height, raster->path, whyNot)) return false;
  placement->georeferenced = false;
  placement->width = raster->pictureReading.width;
  placement->height = raster->pictureReading.height;
  return true;
}

bool ReadRasterRows(MapRaster* raster, RowQueue* queue, Progress* progress, std::string* whyNot) {
  const BandReading& reading = raster->pictureReading;
  CPLErrorReset();
  // Averaging the source takes most of the time where it is done.
  const double averaged = raster->reduced != nullptr ? 0.8 : 0;
  if (raster->reduced != nullptr && !FillReduced(raster, progress, averaged)) {
    *whyNot = raster->path + " is damaged: " + GdalMessage("GDAL cannot read its pixels");
    return false;
  }
  SourceLayout layout;
  layout.width = layout.pictureWidth = reading.width;
  layout.height = layout.pictureHeight = reading.height;
  layout.pixels = reading.coverage != nullptr ? PixelLayout::kRgbAndCoverage : PixelLayout::kRgb;
  StartRows(queue, layout);
  // A row of blocks at a time: GDAL warps a read that no block holds yet
  // again for every read.
  const size_t stride = static_cast<size_t>(reading.width) * BytesPerPixel(layout.pixels);
  const int blockRows = StripRows(reading, stride);
  std::vector<uint8_t> strip(stride * blockRows);
  std::vector<uint16_t> wide;
  std::vector<uint8_t> entryAlpha;
  for (int first = 0; first < reading.height; first += blockRows) {
    const int count = std::min(blockRows, reading.height - first);
    CPLErrorReset();
    if (!ReadRows(reading, first, count, strip.data(), stride, &wide, &entryAlpha)) {
      *whyNot = raster->path + " is damaged: " + GdalMessage("GDAL cannot read its pixels");
      return false;
    }
    for (int row = 0; row < count;) {
      RowBatch* batch = NextBatch(queue);
      batch->firstRow = first + row;
      batch->rowStep = 1;
      batch->firstColumn = 0;
      batch->columnStep = 1;
      batch->columnCount = reading.width;
      batch->stride = static_cast<int>(stride);
      batch->rowCount = std::min(batch->Capacity(), count - row);
      std::memcpy(batch->Row(0), strip.data() + row * stride, stride * batch->rowCount);
      row += batch->rowCount;
      HandOver(queue, batch);
    }
    if (progress != nullptr)
      ReportProgress(progress, averaged + (1 - averaged) * (first + count) / reading.height);
  }
  return true;
}

}  // namespace

extern "C" const MapRasterModule* TrakpicMapRasterModule() {
  static const MapRasterModule functions = {OpenRaster, CloseRaster, PlaceRaster, ReadRasterRows};
  return &functions;
}
