// Scaling at extreme aspect ratios, as far as the size limit allows: a
// million rows to 768, a million columns to 1024. The picture is a line of
// colour B with a stripe of colour A: a flat colour stays that colour to the
// last pixel, a split keeps its place (every screen pixel wholly or all but
// wholly on one side shows that side's colour) and its proportion (the pixels
// of colour A are as many as its share of the line), and a single source row
// inside the 1302 that one screen row averages counts as 1/1302 of it, not
// as a weight of its own.
#include <cmath>

#include "tests/picture_maker/picture_maker_fixture.h"

namespace {

struct ExtremeCase {
  const char* name;
  int width, height;               // of the picture; one of them is 1
  int from, to;                    // along the long side: pixels from..to-1 are colour A, the rest B
  int left, top, shownW, shownH;   // where the picture must appear
  int colourA, colourB;            // palette entries
};

const ExtremeCase kExtremes[] = {
    {"million_rows_flat", 1, 1000000, 0, 1000000, 511, 0, 1, 768, 255, 157},
    {"million_columns_flat", 1000000, 1, 0, 1000000, 0, 383, 1024, 1, 255, 157},
    {"million_rows_split_at_a_third", 1, 999999, 0, 333333, 511, 0, 1, 768, 255, 157},
    {"million_columns_split_at_a_third", 999999, 1, 0, 333333, 0, 383, 1024, 1, 255, 157},
    {"million_rows_split_off_a_pixel_edge", 1, 1000000, 0, 123457, 511, 0, 1, 768, 255, 157},
    // Screen row 100 averages source rows 130208 (in part) to 131510; column
    // 100 averages columns 97656 (in part) to 97657: one white line among
    // black ones there is all but black.
    {"million_rows_one_row_inside_a_screen_row", 1, 1000000, 130209, 130210, 511, 0, 1, 768, 255, 0},
    {"million_columns_one_column_inside_a_screen_column", 1000000, 1, 97657, 97658, 0, 383, 1024, 1, 255, 0},
    {"three_rows_enlarged_flat", 1, 3, 0, 3, 384, 0, 256, 768, 255, 157},
};

void PrintTo(const ExtremeCase& extreme, std::ostream* out) { *out << extreme.name; }

class ExtremeRatioTest : public PictureMakerTest, public ::testing::WithParamInterface<ExtremeCase> {};

TEST_P(ExtremeRatioTest, FlatStaysFlatAndASplitKeepsItsProportion) {
  const ExtremeCase& extreme = GetParam();
  const int kColourA = extreme.colourA;
  const int kColourB = extreme.colourB;
  const bool tall = extreme.height > extreme.width;
  const int length = tall ? extreme.height : extreme.width;
  TestPicture picture = UniformPicture(extreme.width, extreme.height, ColourOf(kColourB));
  const std::array<uint8_t, 3> a = ColourOf(kColourA);
  for (int i = extreme.from; i < extreme.to; ++i) SetPixel(&picture, tall ? 0 : i, tall ? i : 0, {a[0], a[1], a[2]});
  WritePng(In("x.png"), picture, PngKind::kDirect8);
  Screen raw = Make("x.png", "X.EXE");

  const int shownLength = tall ? extreme.shownH : extreme.shownW;
  const double sourcePerScreen = static_cast<double>(length) / shownLength;
  int colourA = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::array<int, 3> shown = palette_[raw[static_cast<size_t>(y) * kWidth + x]];
      const bool inside = x >= extreme.left && x < extreme.left + extreme.shownW && y >= extreme.top &&
                          y < extreme.top + extreme.shownH;
      if (!inside) {
        ASSERT_EQ(shown, (std::array<int, 3>{0, 0, 0})) << "border at " << x << "," << y;
        continue;
      }
      colourA += shown == palette_[kColourA];
      if (sourcePerScreen < 1) {  // enlarged: a flat picture only
        ASSERT_EQ(shown, palette_[kColourA]) << "at " << x << "," << y;
        continue;
      }
      // The source pixels this screen pixel covers, and the share of them in colour A.
      const int u = tall ? y - extreme.top : x - extreme.left;
      const double begin = u * sourcePerScreen, end = (u + 1) * sourcePerScreen;
      const double overlap = std::min(end, static_cast<double>(extreme.to)) - std::max(begin, static_cast<double>(extreme.from));
      const double shareA = std::max(0.0, overlap) / (end - begin);
      if (shareA > 0.99) {
        ASSERT_EQ(shown, palette_[kColourA]) << "colour A at " << x << "," << y;
      } else if (shareA < 0.01) {
        ASSERT_EQ(shown, palette_[kColourB]) << "colour B at " << x << "," << y;
      }
    }
  const double expectedA = static_cast<double>(extreme.to - extreme.from) / length * shownLength;
  if (sourcePerScreen >= 1) {
    EXPECT_GE(colourA, std::floor(expectedA - 1e-9));
    EXPECT_LE(colourA, std::ceil(expectedA + 1e-9));
  }
}

INSTANTIATE_TEST_SUITE_P(Extremes, ExtremeRatioTest, ::testing::ValuesIn(kExtremes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
