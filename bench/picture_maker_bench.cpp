// The picture maker on a 4000 x 3000 photo-sized picture: scaling to
// 1024 x 768 with the aspect kept, dithering to the palette, and writing
// NAME.EXE, each step alone and together, with and without decoding the
// picture file (PNG and JPEG) first.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "trakpic/background_program.h"
#include "trakpic/dithering.h"
#include "trakpic/nearest_colour.h"
#include "trakpic/output_files.h"
#include "trakpic/palette_file.h"
#include "trakpic/picture_reader.h"
#include "trakpic/screen_picture.h"
#include "trakpic/screen_scaling.h"

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

// Something like a photograph: smooth sky-to-ground gradients, hills, fine
// texture and hard edges, so the search meets many different colours.
RgbPicture MakePhoto() {
  RgbPicture picture;
  picture.width = kPhotoWidth;
  picture.height = kPhotoHeight;
  picture.rgb.resize(static_cast<size_t>(kPhotoWidth) * kPhotoHeight * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < kPhotoHeight; ++y) {
    for (int x = 0; x < kPhotoWidth; ++x) {
      double u = static_cast<double>(x) / kPhotoWidth, v = static_cast<double>(y) / kPhotoHeight;
      double horizon = 0.45 + 0.08 * std::sin(u * 9.0) + 0.04 * std::sin(u * 31.0 + 1.0);
      noise = noise * 1664525u + 1013904223u;
      double grain = ((noise >> 24) - 128) / 16.0;
      double r, g, b;
      if (v < horizon) {
        r = 90 + 120 * v; g = 140 + 90 * v; b = 235 - 40 * v;
      } else {
        double field = 0.5 + 0.5 * std::sin(u * 60 + std::sin(v * 20) * 3);
        r = 70 + 60 * field + 40 * v; g = 110 + 70 * field - 30 * v; b = 40 + 20 * field;
      }
      uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * kPhotoWidth + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(r + grain, 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp(g + grain, 0.0, 255.0));
      p[2] = static_cast<uint8_t>(std::clamp(b + grain, 0.0, 255.0));
    }
  }
  return picture;
}

const RgbPicture& Photo() {
  static const RgbPicture photo = MakePhoto();
  return photo;
}

const Palette& ProgramPalette() {
  static const Palette palette = [] {
    Palette loaded;
    std::string whyNot;
    if (!ReadPaletteFile(std::string(TRAK_PROGRAM_DIR) + "/TRAKO.PAL", &loaded, &whyNot)) {
      std::fprintf(stderr, "%s\n", whyNot.c_str());
      std::abort();
    }
    return loaded;
  }();
  return palette;
}

std::string BenchFolder() {
  static const std::string folder = [] {
    std::string path = std::filesystem::temp_directory_path() / ("trakpic_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

std::string PhotoPng() {
  static const std::string path = [] {
    std::string file = BenchFolder() + "/photo.png";
    FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, kPhotoWidth, kPhotoHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kPhotoHeight; ++y)
      png_write_row(png, const_cast<png_bytep>(&Photo().rgb[static_cast<size_t>(y) * kPhotoWidth * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return file;
  }();
  return path;
}

std::string PhotoJpeg() {
  static const std::string path = [] {
    std::string file = BenchFolder() + "/photo.jpg";
    FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = kPhotoWidth;
    info.image_height = kPhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(&Photo().rgb[static_cast<size_t>(info.next_scanline) * kPhotoWidth * 3]);
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return file;
  }();
  return path;
}

void WriteProgram(const ScreenPicture& screen) {
  std::vector<PendingFile> pending(1);
  std::string whyNot;
  std::string path = BenchFolder() + "/PHOTO.EXE";
  if (!PrepareFile(path, MakeBackgroundProgram(screen, "PHOTO.EXE"), 0755, &pending[0], &whyNot) ||
      !CommitFiles(&pending, &whyNot)) {
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    std::abort();
  }
}

// --- the steps alone ----------------------------------------------------------

void BM_Scale(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ScaleToScreen(Photo()));
}
BENCHMARK(BM_Scale)->Unit(benchmark::kMillisecond);

// With a fresh table each time, as a run of the tool builds it.
void BM_Dither(benchmark::State& state) {
  ScaledPicture scaled = ScaleToScreen(Photo());
  for (auto _ : state) {
    NearestColourTable table = MakeNearestColourTable(ProgramPalette());
    benchmark::DoNotOptimize(DitherToPalette(scaled, &table, nullptr));
  }
}
BENCHMARK(BM_Dither)->Unit(benchmark::kMillisecond);

// Writing the 790,528-byte program crash-safely (temporary, fsync, rename).
void BM_WriteProgram(benchmark::State& state) {
  NearestColourTable table = MakeNearestColourTable(ProgramPalette());
  ScreenPicture screen = MakeScreenPicture(Photo(), &table, nullptr, 0, 1);
  for (auto _ : state) WriteProgram(screen);
}
BENCHMARK(BM_WriteProgram)->Unit(benchmark::kMillisecond);

// --- together ------------------------------------------------------------------

// The picture already decoded: scaling, dithering and writing NAME.EXE.
void BM_ScaleDitherWrite(benchmark::State& state) {
  for (auto _ : state) {
    NearestColourTable table = MakeNearestColourTable(ProgramPalette());
    WriteProgram(MakeScreenPicture(Photo(), &table, nullptr, 0, 1));
  }
}
BENCHMARK(BM_ScaleDitherWrite)->Unit(benchmark::kMillisecond);

// Everything a run does after reading the palette: decode the file too.
void DecodeScaleDitherWrite(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    RgbPicture picture;
    std::string whyNot;
    if (!ReadPicture(path, &picture, nullptr, &whyNot)) {
      state.SkipWithError(whyNot.c_str());
      return;
    }
    NearestColourTable table = MakeNearestColourTable(ProgramPalette());
    WriteProgram(MakeScreenPicture(picture, &table, nullptr, 0, 1));
  }
}

void BM_FromPngFile(benchmark::State& state) { DecodeScaleDitherWrite(state, PhotoPng()); }
BENCHMARK(BM_FromPngFile)->Unit(benchmark::kMillisecond);

void BM_FromJpegFile(benchmark::State& state) { DecodeScaleDitherWrite(state, PhotoJpeg()); }
BENCHMARK(BM_FromJpegFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The fixtures are made before any timing starts.
  Photo();
  ProgramPalette();
  PhotoPng();
  PhotoJpeg();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(BenchFolder(), ignored);
  return 0;
}
