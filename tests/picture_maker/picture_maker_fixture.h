// The fixture of the tests that run trakpic on pictures made in a temporary
// folder and look at the screen picture it made (through --raw), with the
// palette as the display shows it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/picture_maker/fixtures.h"

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr size_t kScreenBytes = 1024 * 768;
constexpr size_t kScriptBytes = 4096;

using Screen = std::vector<uint8_t>;

class PictureMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenToOthers(folder_);
    palette_ = LoadShownPalette(PalettePath());
  }
  std::string In(const std::string& name) const { return (folder_.path / name).string(); }

  // Runs trakpic on a picture file of the folder; returns its raw output.
  Screen Make(const std::string& picture, const std::string& program, RunResult* result = nullptr) {
    RunResult run = RunCommand({TrakpicPath(), picture, program, "--palette", PalettePath(), "--raw", program + ".RAW"},
                        folder_.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (result != nullptr) *result = run;
    Screen raw = ReadBytes(In(program + ".RAW"));
    EXPECT_EQ(raw.size(), kScreenBytes);
    return raw;
  }

  // The mean shown colour over a box of the screen.
  std::array<double, 3> MeanColour(const Screen& screen, int x0, int y0, int x1, int y1) const {
    std::array<double, 3> sum{};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += palette_[screen[static_cast<size_t>(y) * kWidth + x]][c];
    double count = static_cast<double>(x1 - x0) * (y1 - y0);
    for (double& value : sum) value /= count;
    return sum;
  }

  // Indices whose colour no other entry has.
  std::vector<int> UniqueColourIndices() const {
    std::vector<int> unique;
    for (int i = 0; i < 256; ++i)
      if (std::count(palette_.begin(), palette_.end(), palette_[i]) == 1) unique.push_back(i);
    return unique;
  }

  std::array<uint8_t, 3> ColourOf(int index) const {
    return {static_cast<uint8_t>(palette_[index][0]), static_cast<uint8_t>(palette_[index][1]),
            static_cast<uint8_t>(palette_[index][2])};
  }

  TempFolder folder_;
  ShownPalette palette_;
};
