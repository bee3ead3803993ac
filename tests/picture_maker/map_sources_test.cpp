// trakpic on maps: GeoTIFFs (in WGS 84 degrees and in a UTM zone) warped
// into either projection, and MBTiles tile maps, made by the tests. A place
// on Earth drawn on the map shows where the program's georeference line puts
// it; what holds no data is colour 0.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "support/georeference/georeference.h"
#include "tests/picture_maker/map_fixtures.h"
#include "tests/picture_maker/picture_maker_fixture.h"

namespace {

// Where the test maps lie: about 22 x 22 km of central Slovakia.
constexpr double kWest = 18.90, kEast = 19.20, kSouth = 48.50, kNorth = 48.70;
constexpr int kUtm = 32634;  // WGS 84 / UTM zone 34N

// Small squares drawn in one colour at known places.
struct Marker {
  double longitude, latitude;
};
constexpr Marker kMarkers[] = {{18.95, 48.66}, {19.06, 48.60}, {19.15, 48.53}};
constexpr double kMarkerHalfWidth = 0.004, kMarkerHalfHeight = 0.003;  // degrees

bool OnMarker(double longitude, double latitude) {
  for (const Marker& m : kMarkers)
    if (std::fabs(longitude - m.longitude) < kMarkerHalfWidth && std::fabs(latitude - m.latitude) < kMarkerHalfHeight)
      return true;
  return false;
}

class MapSourceTest : public PictureMakerTest {
 protected:
  // Runs trakpic with the arguments; its raw screen.
  Screen Run(std::vector<std::string> arguments, RunResult* result) {
    std::vector<std::string> command = {TrakpicPath()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    for (const std::string& extra : {std::string("--palette"), PalettePath(), std::string("--raw"), std::string("M.RAW")})
      command.push_back(extra);
    *result = RunCommand(command, folder_.path);
    return result->exitCode == 0 ? ReadBytes(In("M.RAW")) : Screen();
  }

  // A map of the test area in a coordinate system (EPSG code): the
  // background colour with the markers in the marker colour, about 40 m a
  // pixel.
  void WriteMarkerMap(const std::string& name, int epsg, std::array<uint8_t, 3> background,
                      std::array<uint8_t, 3> marker) {
    GeoTiffLayout layout;
    layout.epsg = epsg;
    std::array<double, 2> northWest, southEast;
    if (epsg == 4326) {
      northWest = {kWest, kNorth};
      southEast = {kEast, kSouth};
      layout.width = 560;
      layout.height = 560;
    } else {
      // The UTM grid is turned against the meridians: a box around the area.
      std::array<double, 2> corners[] = {FromDegrees(epsg, kWest, kNorth), FromDegrees(epsg, kEast, kNorth),
                                         FromDegrees(epsg, kWest, kSouth), FromDegrees(epsg, kEast, kSouth)};
      northWest = southEast = corners[0];
      for (const auto& c : corners) {
        northWest = {std::min(northWest[0], c[0]), std::max(northWest[1], c[1])};
        southEast = {std::max(southEast[0], c[0]), std::min(southEast[1], c[1])};
      }
      layout.width = static_cast<int>((southEast[0] - northWest[0]) / 40);
      layout.height = static_cast<int>((northWest[1] - southEast[1]) / 40);
    }
    const double pixelWidth = (southEast[0] - northWest[0]) / layout.width;
    const double pixelHeight = (northWest[1] - southEast[1]) / layout.height;
    layout.transform = {northWest[0], pixelWidth, 0, northWest[1], 0, -pixelHeight};
    layout.sample = [&](int x, int y) {
      const double px = northWest[0] + (x + 0.5) * pixelWidth, py = northWest[1] - (y + 0.5) * pixelHeight;
      const std::array<double, 2> degrees = epsg == 4326 ? std::array<double, 2>{px, py} : ToDegrees(epsg, px, py);
      const std::array<uint8_t, 3>& rgb = OnMarker(degrees[0], degrees[1]) ? marker : background;
      return std::vector<double>{double(rgb[0]), double(rgb[1]), double(rgb[2])};
    };
    WriteGeoTiff(In(name), layout);
  }

  // The mean position (pixel centres) of the pixels of one index within a
  // box around a point of the screen, and how many there are.
  std::array<double, 3> Centroid(const Screen& screen, int index, std::array<double, 2> near, int reach) const {
    double sumX = 0, sumY = 0, count = 0;
    for (int y = std::max(0, int(near[1]) - reach); y < std::min(kHeight, int(near[1]) + reach); ++y)
      for (int x = std::max(0, int(near[0]) - reach); x < std::min(kWidth, int(near[0]) + reach); ++x)
        if (screen[static_cast<size_t>(y) * kWidth + x] == index) sumX += x + 0.5, sumY += y + 0.5, ++count;
    return {count > 0 ? sumX / count : -1, count > 0 ? sumY / count : -1, count};
  }

  // The index the picture maker gives a flat picture of a colour.
  int IndexOfFlat(std::array<uint8_t, 3> rgb) {
    WritePng(In("flat.png"), UniformPicture(64, 48, rgb), PngKind::kDirect8);
    RunResult run;
    const Screen screen = Run({"flat.png", "FLAT.EXE"}, &run);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return screen.empty() ? -1 : screen[kScreenBytes / 2 + kWidth / 2];
  }

  int At(const Screen& screen, std::array<double, 2> point) const {
    return screen[static_cast<size_t>(point[1]) * kWidth + static_cast<size_t>(point[0])];
  }
};

struct MarkerCase {
  const char* name;
  int epsg;
  std::vector<std::string> options;  // after the map and the program
  const char* projection;            // in the georeference line
  std::array<double, 4> bounds;      // south, west, north, east there; all 0: not known to the test
};

void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

class MarkersOnMaps : public MapSourceTest, public ::testing::WithParamInterface<MarkerCase> {};

const MarkerCase kMarkerCases[] = {
    {"wgs84_to_web_mercator", 4326, {}, "web-mercator", {kSouth, kWest, kNorth, kEast}},
    {"wgs84_to_plate_carree", 4326, {"--projection", "plate-carree"}, "plate-carree", {kSouth, kWest, kNorth, kEast}},
    {"utm_to_web_mercator", kUtm, {}, "web-mercator", {}},
    {"utm_to_plate_carree", kUtm, {"--projection=plate-carree"}, "plate-carree", {}},
    {"utm_cropped_to_bounds", kUtm, {"--bounds", "48.52,18.93,48.68,19.18"}, "web-mercator", {48.52, 18.93, 48.68, 19.18}},
    {"utm_cropped_in_plate_carree", kUtm, {"--bounds", "48.52,18.93,48.68,19.18", "--projection", "plate-carree"},
     "plate-carree", {48.52, 18.93, 48.68, 19.18}},
};

TEST_P(MarkersOnMaps, LandWhereTheGeoreferenceLinePutsThem) {
  const MarkerCase& c = GetParam();
  const std::vector<int> unique = UniqueColourIndices();
  const int background = unique[10], marker = unique[40];
  WriteMarkerMap("map.tif", c.epsg, ColourOf(background), ColourOf(marker));
  std::vector<std::string> arguments = {"map.tif", "MAP.EXE"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  RunResult run;
  const Screen screen = Run(arguments, &run);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(screen.size(), kScreenBytes);

  // The georeference line reads back, with the map's own bounds (or those
  // asked for) in degrees.
  Georeference line;
  std::string whyNot;
  ASSERT_TRUE(ReadGeoreference(In("MAP.EXE"), &line, &whyNot)) << whyNot;
  EXPECT_NE(FileBytes(In("MAP.EXE")).substr(0, 4096).find(std::string(" projection=") + c.projection + " picture="),
            std::string::npos);
  if (c.bounds[0] != 0) {
    EXPECT_NEAR(line.bounds.south, c.bounds[0], 1e-9);
    EXPECT_NEAR(line.bounds.west, c.bounds[1], 1e-9);
    EXPECT_NEAR(line.bounds.north, c.bounds[2], 1e-9);
    EXPECT_NEAR(line.bounds.east, c.bounds[3], 1e-9);
  } else {
    // The turned grid's box reaches a little beyond the area on every side.
    EXPECT_LT(line.bounds.south, kSouth);
    EXPECT_LT(line.bounds.west, kWest);
    EXPECT_GT(line.bounds.north, kNorth);
    EXPECT_GT(line.bounds.east, kEast);
    EXPECT_GT(line.bounds.south, kSouth - 0.02);
    EXPECT_LT(line.bounds.east, kEast + 0.02);
  }

  for (const Marker& m : kMarkers) {
    const std::array<double, 2> expected = ScreenPositionOf(In("MAP.EXE"), m.longitude, m.latitude);
    const std::array<double, 3> found = Centroid(screen, marker, expected, 30);
    EXPECT_GT(found[2], 20) << "marker at " << m.longitude << ", " << m.latitude;
    EXPECT_NEAR(found[0], expected[0], 1.0) << "marker at " << m.longitude << ", " << m.latitude;
    EXPECT_NEAR(found[1], expected[1], 1.0) << "marker at " << m.longitude << ", " << m.latitude;
  }
  // Between the markers, the background.
  EXPECT_EQ(At(screen, ScreenPositionOf(In("MAP.EXE"), 19.0, 48.64)), background);
}

INSTANTIATE_TEST_SUITE_P(Maps, MarkersOnMaps, ::testing::ValuesIn(kMarkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A map in WGS 84 whose west half holds the colour and whose east half
// holds no data, in each layout a GeoTIFF may have.
struct LayoutCase {
  const char* name;
  int bands;
  bool sixteenBits;
  bool alpha;
  bool colourTable;
  bool noData;
  bool grey;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class BandLayouts : public MapSourceTest, public ::testing::WithParamInterface<LayoutCase> {};

const LayoutCase kLayouts[] = {
    {"grey_8_bits_nodata", 1, false, false, false, true, true},
    {"grey_16_bits_nodata", 1, true, false, false, true, true},
    {"colour_table_nodata_index", 1, false, false, true, true, false},
    {"grey_and_alpha", 2, false, true, false, false, true},
    {"rgb_8_bits_nodata", 3, false, false, false, true, false},
    {"rgb_16_bits_nodata", 3, true, false, false, true, false},
    {"rgba_8_bits", 4, false, true, false, false, false},
    {"rgba_16_bits", 4, true, true, false, false, false},
};

TEST_P(BandLayouts, ShowTheColourAndColourZeroWhereThereIsNoData) {
  const LayoutCase& c = GetParam();
  // A grey of the palette for grey maps, a colour of its own else; shown
  // as a flat picture of it is.
  std::array<uint8_t, 3> colour = {0, 0, 0};
  for (int i : UniqueColourIndices()) {
    const auto rgb = ColourOf(i);
    const bool grey = rgb[0] == rgb[1] && rgb[1] == rgb[2];
    if (grey == c.grey && rgb[0] > 40) {
      colour = rgb;
      break;
    }
  }
  ASSERT_GT(colour[0], 40);
  const int index = IndexOfFlat(colour);
  GeoTiffLayout layout;
  layout.transform = {kWest, (kEast - kWest) / 200, 0, kNorth, 0, -(kNorth - kSouth) / 200};
  layout.width = layout.height = 200;
  layout.bands = c.bands;
  layout.sixteenBits = c.sixteenBits;
  layout.alpha = c.alpha;
  layout.hasNoData = c.noData;
  layout.noData = 0;
  if (c.colourTable) layout.colourTable = {{0, 0, 0}, {9, 9, 9}, colour};
  const double scale = c.sixteenBits ? 257 : 1;
  layout.sample = [&](int x, int) {
    const bool data = x < 100;
    std::vector<double> values;
    if (c.colourTable) return std::vector<double>{data ? 2.0 : 0.0};
    const int colourBands = c.bands - (c.alpha ? 1 : 0);
    for (int b = 0; b < colourBands; ++b) values.push_back(data ? colour[b] * scale : 0);
    if (c.alpha) values.push_back(data ? 255 * scale : 0);
    return values;
  };
  WriteGeoTiff(In("layout.tif"), layout);
  RunResult run;
  const Screen screen = Run({"layout.tif", "L.EXE", "--projection", "plate-carree"}, &run);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(screen.size(), kScreenBytes);
  EXPECT_EQ(At(screen, ScreenPositionOf(In("L.EXE"), 18.975, 48.6)), index);
  EXPECT_EQ(At(screen, ScreenPositionOf(In("L.EXE"), 19.125, 48.6)), 0);
  // The data's edge: the last column of the colour, then colour 0.
  const std::array<double, 2> edge = ScreenPositionOf(In("L.EXE"), 19.05, 48.6);
  int firstEmpty = 0;
  for (int x = static_cast<int>(edge[0]) - 10; x < kWidth; ++x)
    if (screen[static_cast<size_t>(edge[1]) * kWidth + x] == 0) {
      firstEmpty = x;
      break;
    }
  EXPECT_NEAR(firstEmpty, edge[0], 1.0);
}

INSTANTIATE_TEST_SUITE_P(GeoTiffs, BandLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapSourceTest, ARasterWithoutGeoreferenceIsAPlainPictureWithANote) {
  const int index = UniqueColourIndices()[20];
  const std::array<uint8_t, 3> colour = ColourOf(index);
  GeoTiffLayout layout;
  layout.epsg = 0;
  layout.width = 400;
  layout.height = 300;
  layout.sample = [&](int, int) { return std::vector<double>{double(colour[0]), double(colour[1]), double(colour[2])}; };
  WriteGeoTiff(In("plain.tif"), layout);
  RunResult run;
  const Screen screen = Run({"plain.tif", "P.EXE"}, &run);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "trakpic: note: plain.tif has no georeference; it is read as a plain picture\n");
  EXPECT_EQ(run.out, "trakpic: P.EXE made from plain.tif (400 x 300, shown 1024 x 768 at 0, 0)\n");
  ASSERT_EQ(screen.size(), kScreenBytes);
  EXPECT_EQ(std::count(screen.begin(), screen.end(), index), static_cast<long>(kScreenBytes));
  const std::vector<uint8_t> program = ReadBytes(In("P.EXE"));
  EXPECT_EQ(std::string(program.begin(), program.begin() + 4096).find("georeference"), std::string::npos);
}

// A map warped to the screen's own size passes its rows straight to the
// dithering (with their coverage): it comes out exactly as the same map with
// every pixel made a 2 x 2 square, scaled down, whose box average of four
// equal pixels, colour and coverage, is that pixel. Its alpha runs through
// all values, so some screen pixels are less than half covered.
TEST_F(MapSourceTest, AScreenSizedMapComesOutAsItsDoubleScaledDown) {
  auto write = [&](const std::string& name, int factor) {
    GeoTiffLayout layout;
    layout.width = kWidth * factor;
    layout.height = kHeight * factor;
    layout.transform = {kWest, 0.0004 / factor, 0, kNorth, 0, -0.0004 / factor};
    layout.bands = 4;
    layout.alpha = true;
    layout.sample = [factor](int x, int y) {
      x /= factor, y /= factor;
      const int grain = static_cast<int>((static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u) >> 28) - 8;
      auto level = [](int value) { return double(std::clamp(value, 0, 255)); };
      return std::vector<double>{level(x / 4 + grain), level(y / 3 - grain), level((x + 2 * y) % 256 + grain),
                                 level((x * 3 + y * 5) % 300 - 20)};
    };
    WriteGeoTiff(In(name), layout);
  };
  write("screen.tif", 1);
  write("double.tif", 2);
  RunResult screenRun, doubleRun;
  const Screen screen = Run({"screen.tif", "S.EXE", "--projection", "plate-carree"}, &screenRun);
  const Screen doubled = Run({"double.tif", "D.EXE", "--projection", "plate-carree"}, &doubleRun);
  ASSERT_EQ(screenRun.exitCode, 0) << screenRun.err;
  ASSERT_EQ(doubleRun.exitCode, 0) << doubleRun.err;
  EXPECT_EQ(screenRun.out, "trakpic: S.EXE made from screen.tif (1024 x 768, shown 1024 x 768 at 0, 0)\n");
  EXPECT_EQ(doubleRun.out, "trakpic: D.EXE made from double.tif (2048 x 1536, shown 1024 x 768 at 0, 0)\n");
  ASSERT_EQ(screen.size(), kScreenBytes);
  ASSERT_EQ(doubled.size(), kScreenBytes);
  size_t differing = 0;
  for (size_t i = 0; i < kScreenBytes; ++i) differing += screen[i] != doubled[i];
  EXPECT_EQ(differing, 0u);
  // Both colour 0 (less than half covered) and many colours are there.
  EXPECT_GT(std::count(screen.begin(), screen.end(), 0), 10000);
  EXPECT_GT(std::set<uint8_t>(screen.begin(), screen.end()).size(), 20u);
}

// Tiles of zoom 12 around the test area, each its own colour, in PNG, JPEG
// and WebP; one missing. Levels 11 and 13 hold other colours: the bounds
// (about 4.5 tiles of level 12 across) need level 12's pixels, as level 11's
// are coarser than the screen's and level 13's finer than needed.
constexpr int kZoom = 12;
constexpr int kFirstColumn = 2262, kFirstRow = 1416, kColumns = 6, kRows = 4;
constexpr int kMissingColumn = 2264, kMissingRow = 1417;

class TileMaps : public MapSourceTest {
 protected:
  void SetUp() override {
    MapSourceTest::SetUp();
    const std::vector<int> unique = UniqueColourIndices();
    std::vector<StoredTile> tiles;
    const TileFormat formats[] = {TileFormat::kPng, TileFormat::kWebp, TileFormat::kJpeg};
    for (int row = kFirstRow; row < kFirstRow + kRows; ++row) {
      for (int column = kFirstColumn; column < kFirstColumn + kColumns; ++column) {
        const int tile = (row - kFirstRow) * kColumns + column - kFirstColumn;
        colours_[{column, row}] = unique[5 + 3 * tile];
        if (column == kMissingColumn && row == kMissingRow) continue;
        tiles.push_back({kZoom, column, row, FlatTile(formats[tile % 3], 256, ColourOf(colours_[{column, row}]))});
      }
    }
    for (int column = kFirstColumn / 2; column <= (kFirstColumn + kColumns) / 2; ++column)
      for (int row = kFirstRow / 2; row <= (kFirstRow + kRows) / 2; ++row)
        tiles.push_back({kZoom - 1, column, row, FlatTile(TileFormat::kPng, 256, ColourOf(unique[100]))});
    for (int column = 2 * kFirstColumn; column < 2 * (kFirstColumn + kColumns); ++column)
      for (int row = 2 * kFirstRow; row < 2 * (kFirstRow + kRows); ++row)
        tiles.push_back({kZoom + 1, column, row, FlatTile(TileFormat::kPng, 256, ColourOf(unique[101]))});
    WriteMbtiles(In("map.mbtiles"), tiles);
  }

  // The bounds: from a quarter into the first column to three quarters into
  // the last, and likewise the rows.
  std::string Bounds() const {
    const auto northWest = TileCornerDegrees(kZoom, kFirstColumn + 0.25, kFirstRow + 0.25);
    const auto southEast = TileCornerDegrees(kZoom, kFirstColumn + kColumns - 0.25, kFirstRow + kRows - 0.25);
    char text[200];
    std::snprintf(text, sizeof text, "%.9f,%.9f,%.9f,%.9f", southEast[1], northWest[0], northWest[1], southEast[0]);
    return text;
  }

  std::map<std::pair<int, int>, int> colours_;
};

TEST_F(TileMaps, EachTileShowsWhereItLiesAndAMissingOneIsColourZero) {
  RunResult run;
  const Screen screen = Run({"--tiles", "map.mbtiles", "--bounds", Bounds(), "T.EXE"}, &run);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "trakpic: note: 1 of the 24 tiles at zoom 12 are missing from map.mbtiles; they are left as colour 0\n");
  EXPECT_EQ(run.out, "trakpic: T.EXE made from map.mbtiles (1408 x 896, shown 1024 x 652 at 0, 58)\n");
  ASSERT_EQ(screen.size(), kScreenBytes);
  const std::string program = FileBytes(In("T.EXE")).substr(0, 4096);
  EXPECT_NE(program.find("\n# TRAK georeference: bounds=" + Bounds().substr(0, 5)), std::string::npos);
  EXPECT_NE(program.find(" projection=web-mercator picture=1408x896 offset=0,58 size=1024x652\n"),
            std::string::npos);

  for (const auto& [place, index] : colours_) {
    const auto centre = TileCornerDegrees(kZoom, place.first + 0.5, place.second + 0.5);
    const auto point = ScreenPositionOf(In("T.EXE"), centre[0], centre[1]);
    const bool missing = place.first == kMissingColumn && place.second == kMissingRow;
    const bool jpeg = ((place.second - kFirstRow) * kColumns + place.first - kFirstColumn) % 3 == 2;
    const int shown = At(screen, point);
    if (missing) {
      EXPECT_EQ(shown, 0) << "the missing tile";
    } else if (jpeg) {
      const auto mean = MeanColour(screen, int(point[0]) - 3, int(point[1]) - 3, int(point[0]) + 3, int(point[1]) + 3);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean[c], ColourOf(index)[c], 3) << place.first << ", " << place.second;
    } else {
      EXPECT_EQ(shown, index) << "tile " << place.first << ", " << place.second;
    }
  }
  // The edge between the first two tiles of the top row (a PNG and a WebP),
  // and between the first two of the left column, within a pixel.
  const auto across = ScreenPositionOf(In("T.EXE"), TileCornerDegrees(kZoom, kFirstColumn + 1, kFirstRow + 0.5)[0],
                                       TileCornerDegrees(kZoom, kFirstColumn + 1, kFirstRow + 0.5)[1]);
  const int second = colours_[{kFirstColumn + 1, kFirstRow}];
  int firstOfSecond = -1;
  for (int x = int(across[0]) - 10; x < int(across[0]) + 10 && firstOfSecond < 0; ++x)
    if (screen[static_cast<size_t>(across[1]) * kWidth + x] == second) firstOfSecond = x;
  EXPECT_NEAR(firstOfSecond, across[0], 1.0);
  const auto down = ScreenPositionOf(In("T.EXE"), TileCornerDegrees(kZoom, kFirstColumn + 0.5, kFirstRow + 1)[0],
                                     TileCornerDegrees(kZoom, kFirstColumn + 0.5, kFirstRow + 1)[1]);
  const int below = colours_[{kFirstColumn, kFirstRow + 1}];
  int firstBelow = -1;
  for (int y = int(down[1]) - 10; y < int(down[1]) + 10 && firstBelow < 0; ++y)
    if (screen[static_cast<size_t>(y) * kWidth + static_cast<size_t>(down[0])] == below) firstBelow = y;
  EXPECT_NEAR(firstBelow, down[1], 1.0);
}

// Refusals of maps and tile maps: one line, and every file as it was.
enum class MapFixture {
  kTextNamedTif,      // bad.tif: text
  kFloatGeoTiff,      // float.tif: Float32 samples
  kGeoTiff,           // map.tif: in WGS 84 over the test area
  kTextFile,          // notes.mbtiles: text
  kNoTilesTable,      // empty.mbtiles: an SQLite database without tiles
  kTileMap,           // map.mbtiles: a tile at zoom 12 over the test area
  kWalTileMap,        // wal.mbtiles: the same in write-ahead-log mode
  kDamagedTile,       // damaged.mbtiles: a tile of bytes that are no picture
  kHugeTile,          // huge.mbtiles: a PNG tile declaring 100000 x 100000 pixels
  kEndlessView,       // endless.mbtiles: tiles is a view that never ends
  kLongValue,         // long.mbtiles: a tile of 9 MB
  kFinestLevelOnly,   // fine.mbtiles: only level 19
  kFolder,            // folder.mbtiles/
};

struct MapRefusal {
  const char* name;
  MapFixture setup;
  std::vector<std::string> arguments;
  int exitCode;
  const char* message;  // the line on standard error (before the usage, for wrong usage)
};

void PrintTo(const MapRefusal& c, std::ostream* out) { *out << c.name; }

constexpr const char* kArea = "48.5,18.9,48.7,19.2";
constexpr const char* kFarAway = "10,10,11,11";

const MapRefusal kMapRefusals[] = {
    {"text_named_tif", MapFixture::kTextNamedTif, {"bad.tif", "X.EXE"}, 1, "trakpic: cannot read bad.tif as a map: "},
    {"float_samples", MapFixture::kFloatGeoTiff, {"float.tif", "X.EXE"}, 1,
     "trakpic: float.tif has Float32 samples; trakpic reads 8- or 16-bit ones (Byte, UInt16, Int16)"},
    {"bounds_beside_the_map", MapFixture::kGeoTiff, {"map.tif", "X.EXE", "--bounds", kFarAway}, 1,
     "trakpic: map.tif has no pixel inside the bounds"},
    {"not_a_database", MapFixture::kTextFile, {"--tiles", "notes.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: notes.mbtiles is not an MBTiles file (file is not a database)"},
    {"no_tiles_table", MapFixture::kNoTilesTable, {"--tiles", "empty.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: empty.mbtiles is not an MBTiles file (no such table: tiles)"},
    {"no_tile_inside_the_bounds", MapFixture::kTileMap, {"--tiles", "map.mbtiles", "--bounds", kFarAway, "X.EXE"}, 1,
     "trakpic: map.mbtiles has no tile inside the bounds"},
    {"write_ahead_log_left_alone", MapFixture::kWalTileMap, {"--tiles", "wal.mbtiles", "--bounds", kFarAway, "X.EXE"},
     1, "trakpic: wal.mbtiles has no tile inside the bounds"},
    {"damaged_tile", MapFixture::kDamagedTile, {"--tiles", "damaged.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: damaged.mbtiles has a damaged tile at zoom 12 (column 2263, row 2682): not a PNG, JPEG or WebP "
     "picture"},
    {"tile_declaring_a_huge_size", MapFixture::kHugeTile, {"--tiles", "huge.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: huge.mbtiles has a damaged tile at zoom 12 (column 2263, row 2682): 100000 x 100000 pixels (tiles "
     "have at most 1024 on a side)"},
    {"view_that_never_ends", MapFixture::kEndlessView, {"--tiles", "endless.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: reading endless.mbtiles was stopped: its tiles took more than 500 million steps to look up"},
    {"value_longer_than_any_tile", MapFixture::kLongValue, {"--tiles", "long.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: long.mbtiles holds a value longer than any tile (more than 8 MB)"},
    {"too_many_tiles", MapFixture::kFinestLevelOnly, {"--tiles", "fine.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: the bounds take 193158 tiles (111848 x 112754 pixels) at zoom 19, the coarsest level of fine.mbtiles "
     "for them; at most 10000 tiles and 24576 pixels across are taken"},
    {"tiles_is_a_folder", MapFixture::kFolder, {"--tiles", "folder.mbtiles", "--bounds", kArea, "X.EXE"}, 1,
     "trakpic: cannot read folder.mbtiles: Is a directory"},
    {"tiles_without_bounds", MapFixture::kTileMap, {"--tiles", "map.mbtiles", "X.EXE"}, 2,
     "trakpic: --tiles needs --bounds"},
    {"tiles_in_plate_carree", MapFixture::kTileMap,
     {"--tiles", "map.mbtiles", "--bounds", kArea, "--projection", "plate-carree", "X.EXE"}, 2,
     "trakpic: tiles are in the web-mercator projection; --projection plate-carree does not go with --tiles"},
    {"tiles_and_a_picture", MapFixture::kTileMap, {"--tiles", "map.mbtiles", "--bounds", kArea, "map.tif", "X.EXE"},
     2, "trakpic: too many file names"},
};

class MapRefusals : public MapSourceTest, public ::testing::WithParamInterface<MapRefusal> {
 protected:
  void Prepare(MapFixture setup) {
    const std::vector<uint8_t> tile = FlatTile(TileFormat::kPng, 256, {10, 200, 30});
    const StoredTile inside = {12, 2263, 1413, tile};
    switch (setup) {
      case MapFixture::kTextNamedTif: WriteBytes(In("bad.tif"), {'n', 'o', '\n'}); break;
      case MapFixture::kFloatGeoTiff:
      case MapFixture::kGeoTiff: {
        GeoTiffLayout layout;
        layout.transform = {kWest, 0.003, 0, kNorth, 0, -0.002};
        layout.width = layout.height = 100;
        layout.floatSamples = setup == MapFixture::kFloatGeoTiff;
        layout.sample = [](int, int) { return std::vector<double>{50, 60, 70}; };
        WriteGeoTiff(In(setup == MapFixture::kGeoTiff ? "map.tif" : "float.tif"), layout);
        break;
      }
      case MapFixture::kTextFile: WriteBytes(In("notes.mbtiles"), std::vector<uint8_t>(2000, 'x')); break;
      case MapFixture::kNoTilesTable: RunSql(In("empty.mbtiles"), "CREATE TABLE metadata (name TEXT, value TEXT);"); break;
      case MapFixture::kTileMap: WriteMbtiles(In("map.mbtiles"), {inside}); break;
      case MapFixture::kWalTileMap:
        RunSql(In("wal.mbtiles"), "PRAGMA journal_mode=WAL;");
        WriteMbtiles(In("wal.mbtiles"), {inside});
        break;
      case MapFixture::kDamagedTile: WriteMbtiles(In("damaged.mbtiles"), {{12, 2263, 1413, {1, 2, 3, 4, 5}}}); break;
      case MapFixture::kHugeTile: {
        std::vector<uint8_t> png = tile;  // its header's width and height, big-endian at bytes 16 and 20
        for (int at : {16, 20}) png[at] = 0, png[at + 1] = 1, png[at + 2] = 0x86, png[at + 3] = 0xa0;
        const uLong crc = crc32(crc32(0, nullptr, 0), &png[12], 17);  // of the chunk's type and data
        for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        WriteMbtiles(In("huge.mbtiles"), {{12, 2263, 1413, png}});
        break;
      }
      case MapFixture::kEndlessView:
        RunSql(In("endless.mbtiles"),
               "CREATE VIEW tiles AS WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n) "
               "SELECT 12 AS zoom_level, i AS tile_column, i AS tile_row, x'00' AS tile_data FROM n WHERE i < 0;");
        break;
      case MapFixture::kLongValue: {
        std::vector<uint8_t> blob(9 * 1024 * 1024, 7);
        WriteMbtiles(In("long.mbtiles"), {{12, 2263, 1413, blob}});
        break;
      }
      case MapFixture::kFinestLevelOnly: WriteMbtiles(In("fine.mbtiles"), {{19, 289700, 180900, tile}}); break;
      case MapFixture::kFolder: mkdir(In("folder.mbtiles").c_str(), 0755); break;
    }
  }

  std::map<std::string, std::vector<uint8_t>> Snapshot() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : FolderNames(folder_.path))
      files[name] = std::filesystem::is_regular_file(folder_.path / name) ? ReadBytes(In(name)) : std::vector<uint8_t>{};
    return files;
  }
};

TEST_P(MapRefusals, SayWhyInOneLineAndLeaveEveryFile) {
  const MapRefusal& c = GetParam();
  Prepare(c.setup);
  const auto before = Snapshot();
  std::vector<std::string> command = {"timeout", "60", TrakpicPath()};
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  const RunResult run = RunCommand(command, folder_.path);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string firstLine = run.err.substr(0, run.err.find('\n'));
  if (std::string(c.message).back() == ' ')
    EXPECT_EQ(firstLine.rfind(c.message, 0), 0u) << run.err;
  else
    EXPECT_EQ(firstLine, c.message);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.exitCode == 2 ? 2 : 1) << run.err;
  EXPECT_EQ(Snapshot(), before) << "a file of the folder was made, changed or removed";
}

INSTANTIATE_TEST_SUITE_P(Cases, MapRefusals, ::testing::ValuesIn(kMapRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
