// The picture maker on a 4000 x 3000 photo-sized picture: decoding the file
// alone (the floor a run cannot go below), the scaling and dithering alone
// (on rows already decoded, on one thread), writing NAME.EXE, and the whole
// run from the file (decoding on one thread, scaling and dithering on
// another), for PNG and JPEG. CPU time is counted over all threads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/sample_photo.h"
#include "trakpic/background_program.h"
#include "trakpic/dithering.h"
#include "trakpic/nearest_colour.h"
#include "trakpic/output_files.h"
#include "trakpic/palette_file.h"
#include "trakpic/picture_reader.h"
#include "trakpic/row_queue.h"
#include "trakpic/screen_picture.h"
#include "trakpic/screen_scaling.h"

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

const SamplePhoto& Photo() {
  static const SamplePhoto photo = MakeSamplePhoto(kPhotoWidth, kPhotoHeight);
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

std::string PhotoFile(const char* name, SampleFormat format) {
  std::string path = BenchFolder() + "/" + name;
  if (!std::filesystem::exists(path) && !WriteSamplePhoto(path, Photo(), format)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

std::string PhotoPng() { return PhotoFile("photo.png", SampleFormat::kPng); }
std::string PhotoJpeg() { return PhotoFile("photo.jpg", SampleFormat::kJpeg); }

void WriteProgram(const ScreenPicture& screen) {
  std::vector<PendingFile> pending(1);
  std::string whyNot;
  std::string path = BenchFolder() + "/PHOTO.EXE";
  if (!OpenPendingFile(path, 0755, &pending[0], &whyNot) ||
      !FillPendingFile(&pending[0], MakeBackgroundProgram(screen, "PHOTO.EXE"), &whyNot) ||
      !CommitFiles(&pending, &whyNot)) {
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    std::abort();
  }
}

// The photo's rows in batches of 16, as the decoders hand them over.
std::vector<RowBatch> PhotoBatches() {
  std::vector<RowBatch> batches;
  for (int y = 0; y < kPhotoHeight; y += 16) {
    RowBatch batch;
    batch.firstRow = y;
    batch.rowCount = std::min(16, kPhotoHeight - y);
    batch.columnCount = kPhotoWidth;
    batch.stride = kPhotoWidth * 3;
    auto from = Photo().rgb.begin() + static_cast<long>(y) * batch.stride;
    batch.bytes.assign(from, from + static_cast<long>(batch.rowCount) * batch.stride);
    batches.push_back(std::move(batch));
  }
  return batches;
}

// --- decoding alone -------------------------------------------------------------

// The file decoded into the row queue, whose batches a second thread only
// gives back: what a run costs at the least.
void DecodeOnly(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    PictureFile picture;
    RowQueue queue;
    std::string whyNot;
    std::thread drain([&queue] {
      SourceLayout layout;
      if (!WaitForLayout(&queue, &layout)) return;
      while (RowBatch* batch = TakeBatch(&queue)) GiveBack(&queue, batch);
    });
    bool ok = OpenPicture(path, &picture, &whyNot) && ReadPicture(&picture, &queue, nullptr, &whyNot);
    if (picture.file == nullptr) FinishRows(&queue, false);
    drain.join();
    ClosePicture(&picture);
    if (!ok) {
      state.SkipWithError(whyNot.c_str());
      return;
    }
  }
}

void BM_DecodePngFile(benchmark::State& state) { DecodeOnly(state, PhotoPng()); }
BENCHMARK(BM_DecodePngFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DecodeJpegFile(benchmark::State& state) { DecodeOnly(state, PhotoJpeg()); }
BENCHMARK(BM_DecodeJpegFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// --- the other steps alone --------------------------------------------------------

// Scaling 4000 x 3000 decoded rows to 1024 x 768 and dithering them, on one
// thread, with a fresh nearest-colour table as a run builds it.
void BM_ScaleAndDither(benchmark::State& state) {
  const std::vector<RowBatch> batches = PhotoBatches();
  SourceLayout layout{kPhotoWidth, kPhotoHeight, kPhotoWidth, kPhotoHeight, false, PixelLayout::kRgb};
  std::vector<uint16_t> row;
  for (auto _ : state) {
    NearestColourTable table = MakeNearestColourTable(ProgramPalette());
    ScreenPicture screen;
    ScreenScaler scaler;
    Ditherer ditherer;
    StartScaling(&scaler, layout);
    StartDithering(&ditherer, &table, &screen, scaler.left, scaler.top, scaler.width);
    row.resize(static_cast<size_t>(scaler.width) * 3);
    int dithered = 0;
    for (const RowBatch& batch : batches) {
      for (int r = 0; r < batch.rowCount; ++r) {
        ScaleSourceRow(&scaler, batch, r);
        for (; dithered < scaler.finishedRows; ++dithered) {
          TakeScaledRow(&scaler, dithered, row.data());
          DitherRow(&ditherer, dithered, row.data());
        }
      }
    }
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_ScaleAndDither)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Writing the 790,528-byte program crash-safely (temporary, fsync, rename).
void BM_WriteProgram(benchmark::State& state) {
  ScreenPicture screen(kScreenBytes, 17);
  for (auto _ : state) WriteProgram(screen);
}
BENCHMARK(BM_WriteProgram)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// --- the whole run ------------------------------------------------------------------

// Everything a run does after reading the palette: the file to NAME.EXE.
void FromFile(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    PictureFile picture;
    std::string whyNot;
    NearestColourTable table = MakeNearestColourTable(ProgramPalette());
    ScreenPicture screen;
    PictureSize size;
    bool ok = OpenPicture(path, &picture, &whyNot) &&
              MakeScreenPicture(&picture, &table, nullptr, &screen, &size, &whyNot);
    ClosePicture(&picture);
    if (!ok) {
      state.SkipWithError(whyNot.c_str());
      return;
    }
    WriteProgram(screen);
  }
}

void BM_FromPngFile(benchmark::State& state) { FromFile(state, PhotoPng()); }
BENCHMARK(BM_FromPngFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FromJpegFile(benchmark::State& state) { FromFile(state, PhotoJpeg()); }
BENCHMARK(BM_FromJpegFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The fixtures are made before any timing starts.
  ProgramPalette();
  PhotoPng();
  PhotoJpeg();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(BenchFolder(), ignored);
  return 0;
}
