// What trakpic makes of a photo-like picture stays the same, byte for byte:
// the digest of the screen picture it writes is pinned for the program's
// palette and for palettes full of ties. The picture is the screen's own
// size, so nothing is scaled and every byte comes from the dithering and the
// nearest-colour search; any change to either (a different entry on a tie,
// error spread otherwise) shows here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/picture_maker/picture_maker_fixture.h"

namespace {

// Smooth colour sweeps, a gradient with grain, and saturated patches whose
// grain runs past black and white, so the error is clamped there.
TestPicture PhotoLikePicture() {
  TestPicture picture = UniformPicture(kWidth, kHeight, {0, 0, 0});
  uint32_t noise = 2024;
  auto grain = [&noise](int size) {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<int>(noise >> 24) % (2 * size + 1) - size;
  };
  auto level = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int r, g, b;
      if (y < 256) {
        r = x / 4;
        g = y;
        b = 255 - x / 4;
      } else if (y < 512) {
        r = 60 + x / 8 + grain(12);
        g = 90 + (y - 256) / 3 + grain(12);
        b = 200 - x / 10 + grain(12);
      } else {
        const int patch = (x / 128 + (y - 512) / 64) % 8;
        r = (patch & 1) * 255 + grain(10);
        g = (patch >> 1 & 1) * 255 + grain(10);
        b = (patch >> 2 & 1) * 255 + grain(10);
      }
      SetPixel(&picture, x, y, {level(r), level(g), level(b)});
    }
  }
  return picture;
}

// The program palette file, and two made from it: each odd entry a copy of
// the even one before it, and only two colours, one in each half.
std::vector<uint8_t> ProgramPaletteFile() { return ReadBytes(PalettePath()); }

std::vector<uint8_t> PairedPaletteFile() {
  std::vector<uint8_t> bytes = ReadBytes(PalettePath());
  for (int i = 1; i < 256; i += 2)
    for (int c = 0; c < 3; ++c) bytes[i * 3 + c] = bytes[(i - 1) * 3 + c];
  return bytes;
}

std::vector<uint8_t> TwoColourPaletteFile() {
  std::vector<uint8_t> bytes(768);
  for (int i = 0; i < 256; ++i) {
    const uint8_t colour[2][3] = {{3, 5, 8}, {50, 30, 15}};
    for (int c = 0; c < 3; ++c) bytes[i * 3 + c] = colour[i >= 128][c];
  }
  return bytes;
}

struct DigestCase {
  const char* name;
  std::vector<uint8_t> (*palette)();
  uint32_t crc;  // CRC-32 of the 786,432 palette indices
};

const DigestCase kDigests[] = {
    {"program_palette", ProgramPaletteFile, 0x09c43c69},
    {"paired_palette", PairedPaletteFile, 0x8a0ece69},
    {"two_colour_palette", TwoColourPaletteFile, 0xbc4ee632},
};

void PrintTo(const DigestCase& digest, std::ostream* out) { *out << digest.name; }

class DitheredOutputTest : public PictureMakerTest, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(DitheredOutputTest, PhotoLikePictureComesOutAsBefore) {
  WritePng(In("photo.png"), PhotoLikePicture(), PngKind::kDirect8);
  WriteBytes(In("test.pal"), GetParam().palette());
  RunResult run = RunCommand({TrakpicPath(), "photo.png", "PHOTO.EXE", "--palette", "test.pal", "--raw", "PHOTO.RAW"},
                             folder_.path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<uint8_t> raw = ReadBytes(In("PHOTO.RAW"));
  ASSERT_EQ(raw.size(), kScreenBytes);
  uint32_t crc = static_cast<uint32_t>(crc32(0, raw.data(), static_cast<uInt>(raw.size())));
  EXPECT_EQ(crc, GetParam().crc) << std::hex << "0x" << crc;
  // The program file holds the same picture after its script.
  std::vector<uint8_t> program = ReadBytes(In("PHOTO.EXE"));
  ASSERT_EQ(program.size(), kScriptBytes + kScreenBytes);
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), program.begin() + kScriptBytes));
}

INSTANTIATE_TEST_SUITE_P(Palettes, DitheredOutputTest, ::testing::ValuesIn(kDigests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
