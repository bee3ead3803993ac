// Positions onto the screen through a picture's bounds and placement: the
// bounds' corners land on the placed picture's corner pixels, its centre on
// the placed centre, in both projections, and the way back.
#include <gtest/gtest.h>

#include <string>

#include "trakgpx/projection.h"

namespace {

Georeference Picture(MapProjection projection, GeoBounds bounds, int left, int top, int width, int height) {
  Georeference g;
  g.bounds = bounds;
  g.projection = projection;
  g.pictureWidth = width * 2;
  g.pictureHeight = height * 2;
  g.left = left;
  g.top = top;
  g.width = width;
  g.height = height;
  return g;
}

struct CornerCase {
  const char* name;
  Georeference picture;
};

void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.name; }

class BoundsCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(BoundsCorners, LandOnThePlacedPicturesCornerPixels) {
  const Georeference& g = GetParam().picture;
  const GeoBounds& b = g.bounds;
  const int right = g.left + g.width - 1, bottom = g.top + g.height - 1;
  EXPECT_EQ(PixelOf(g, ProjectToScreen(g, {b.north, b.west})), (ScreenPixel{g.left, g.top}));
  EXPECT_EQ(PixelOf(g, ProjectToScreen(g, {b.north, b.east})), (ScreenPixel{right, g.top}));
  EXPECT_EQ(PixelOf(g, ProjectToScreen(g, {b.south, b.west})), (ScreenPixel{g.left, bottom}));
  EXPECT_EQ(PixelOf(g, ProjectToScreen(g, {b.south, b.east})), (ScreenPixel{right, bottom}));
  // Just beyond the bounds is beyond the picture.
  EXPECT_EQ(PixelOf(g, ProjectToScreen(g, {b.north + 1e-6, b.west - 1e-6})), (ScreenPixel{g.left - 1, g.top - 1}));
}

const CornerCase kCornerCases[] = {
    {"plate_carree_full_screen", Picture(MapProjection::kPlateCarree, {48, 17, 49, 18}, 0, 0, 1024, 768)},
    {"web_mercator_full_screen", Picture(MapProjection::kWebMercator, {48, 17, 49, 18}, 0, 0, 1024, 768)},
    {"plate_carree_wide_picture", Picture(MapProjection::kPlateCarree, {-10.5, 100, 2.25, 140}, 0, 128, 1024, 512)},
    {"web_mercator_tall_picture", Picture(MapProjection::kWebMercator, {60, -5, 70, 5}, 256, 0, 512, 768)},
};

INSTANTIATE_TEST_SUITE_P(Pictures, BoundsCorners, ::testing::ValuesIn(kCornerCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LatitudeCase {
  const char* name;
  MapProjection projection;
  GeoBounds bounds;
  double latitude;
  double down;  // how far down the picture it lies, 0..1
};

void PrintTo(const LatitudeCase& c, std::ostream* out) { *out << c.name; }

class Latitudes : public ::testing::TestWithParam<LatitudeCase> {};

// Web Mercator's tile rows give latitudes at known heights of the square
// world: the northern half (0..85.0511) is split at 66.5133 (zoom 2) and its
// quarters at 79.1713 and 40.9799 (zoom 3).
const LatitudeCase kLatitudeCases[] = {
    {"mercator_equator_centres_symmetric_bounds", MapProjection::kWebMercator, {-30, 0, 30, 10}, 0, 0.5},
    {"mercator_centre_of_northern_tile", MapProjection::kWebMercator, {0, 0, 85.0511287798066, 10}, 66.51326044311186, 0.5},
    {"mercator_upper_quarter", MapProjection::kWebMercator, {0, 0, 85.0511287798066, 10}, 79.17133464081945, 0.25},
    {"mercator_lower_quarter", MapProjection::kWebMercator, {0, 0, 85.0511287798066, 10}, 40.97989806962013, 0.75},
    {"plate_carree_centre_is_the_middle_latitude", MapProjection::kPlateCarree, {0, 0, 85.0511287798066, 10},
     42.5255643899033, 0.5},
    {"plate_carree_quarter", MapProjection::kPlateCarree, {48, 17, 49, 18}, 48.75, 0.25},
};

TEST_P(Latitudes, LieAtTheirHeightOfThePlacedPicture) {
  const LatitudeCase& c = GetParam();
  const Georeference g = Picture(c.projection, c.bounds, 0, 128, 1024, 512);
  const double middleLongitude = (c.bounds.west + c.bounds.east) / 2;
  const ScreenSpot spot = ProjectToScreen(g, {c.latitude, middleLongitude});
  EXPECT_NEAR(spot.y, 128 + 512 * c.down, 1e-6);
  EXPECT_NEAR(spot.x, 512, 1e-9) << "the middle longitude at the middle column";
}

INSTANTIATE_TEST_SUITE_P(Pictures, Latitudes, ::testing::ValuesIn(kLatitudeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Projection, CentreOfTheBoundsLandsOnThePlacedCentrePixel) {
  // The middle of the bounds' latitudes and longitudes: in plate carree
  // always, in Web Mercator when the bounds are symmetric about the equator.
  const Georeference plate = Picture(MapProjection::kPlateCarree, {48, 17, 49, 18}, 0, 0, 1024, 768);
  EXPECT_EQ(PixelOf(plate, ProjectToScreen(plate, {48.5, 17.5})), (ScreenPixel{512, 384}));
  const Georeference mercator = Picture(MapProjection::kWebMercator, {-1, 17, 1, 18}, 128, 0, 768, 768);
  EXPECT_EQ(PixelOf(mercator, ProjectToScreen(mercator, {0, 17.5})), (ScreenPixel{128 + 384, 384}));
}

TEST(Projection, PositionAtScreenIsTheWayBack) {
  for (MapProjection projection : {MapProjection::kWebMercator, MapProjection::kPlateCarree}) {
    const Georeference g = Picture(projection, {48.52, 18.9, 48.6787, 19.22}, 0, 0, 1024, 768);
    for (ScreenSpot spot : {ScreenSpot{0, 0}, ScreenSpot{511.5, 383.5}, ScreenSpot{1024, 768}, ScreenSpot{-50, 900}}) {
      const ScreenSpot back = ProjectToScreen(g, PositionAtScreen(g, spot));
      EXPECT_NEAR(back.x, spot.x, 1e-6);
      EXPECT_NEAR(back.y, spot.y, 1e-6);
    }
  }
}

TEST(Projection, InsideBoundsIncludesTheEdges) {
  const Georeference g = Picture(MapProjection::kPlateCarree, {48, 17, 49, 18}, 0, 0, 1024, 768);
  EXPECT_TRUE(InsideBounds(g, {48, 17}));
  EXPECT_TRUE(InsideBounds(g, {49, 18}));
  EXPECT_FALSE(InsideBounds(g, {49.000001, 17.5}));
  EXPECT_FALSE(InsideBounds(g, {48.5, 16.999999}));
}

TEST(Projection, PolesStayOnAMercatorScreenAxis) {
  // GPX allows the poles, which Web Mercator puts infinitely far away: they
  // come out far off the picture, never as an undefined pixel.
  const Georeference g = Picture(MapProjection::kWebMercator, {48, 17, 49, 18}, 0, 0, 1024, 768);
  EXPECT_LT(PixelOf(g, ProjectToScreen(g, {90, 17.5})).y, -1000);
  EXPECT_GT(PixelOf(g, ProjectToScreen(g, {-90, 17.5})).y, 1000);
}

}  // namespace
