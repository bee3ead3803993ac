// The picture maker on a photo-sized 4000 x 3000 picture and on one of the
// screen's own 1024 x 768: decoding the file alone (the floor a run cannot go
// below), the scaling and dithering alone (on rows already decoded, on one
// thread), the dithering alone (on rows already scaled), writing NAME.EXE,
// and the whole run from the file (decoding on one thread, scaling and
// dithering on another), for PNG and JPEG. CPU time is counted over all
// threads. Each case takes the picture's width and height as its arguments.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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

// The sizes every case runs at: a camera's photo, and the screen's own size,
// where nothing is scaled and the fixed costs show.
const std::vector<std::pair<int, int>> kPhotoSizes = {{4000, 3000}, {1024, 768}};

void PhotoSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"width", "height"});
  for (const auto& [width, height] : kPhotoSizes) bench->Args({width, height});
}

const SamplePhoto& Photo(int width, int height) {
  static std::map<std::pair<int, int>, SamplePhoto> photos;
  auto found = photos.find({width, height});
  if (found == photos.end())
    found = photos.emplace(std::make_pair(width, height), MakeSamplePhoto(width, height)).first;
  return found->second;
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

std::string PhotoFile(int width, int height, SampleFormat format) {
  std::string path = BenchFolder() + "/photo_" + std::to_string(width) + "x" + std::to_string(height) +
                     (format == SampleFormat::kJpeg ? ".jpg" : ".png");
  if (!std::filesystem::exists(path) && !WriteSamplePhoto(path, Photo(width, height), format)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

std::string PhotoPng(const benchmark::State& state) {
  return PhotoFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), SampleFormat::kPng);
}
std::string PhotoJpeg(const benchmark::State& state) {
  return PhotoFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), SampleFormat::kJpeg);
}

void WriteProgram(const ScreenPicture& screen) {
  std::vector<PendingFile> pending(1);
  std::string whyNot;
  std::string path = BenchFolder() + "/PHOTO.EXE";
  const std::vector<uint8_t> script = BackgroundProgramScript("PHOTO.EXE");
  if (!OpenPendingFile(path, 0755, &pending[0], &whyNot) ||
      !FillPendingFile(&pending[0], {&script, &screen}, &whyNot) ||
      !CommitFiles(&pending, &whyNot)) {
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    std::abort();
  }
}

// The photo's rows in batches of 16, as the decoders hand them over.
std::vector<RowBatch> PhotoBatches(const SamplePhoto& photo) {
  std::vector<RowBatch> batches;
  for (int y = 0; y < photo.height; y += 16) {
    RowBatch batch;
    batch.firstRow = y;
    batch.rowCount = std::min(16, photo.height - y);
    batch.columnCount = photo.width;
    batch.stride = photo.width * 3;
    auto from = photo.rgb.begin() + static_cast<long>(y) * batch.stride;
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

void BM_DecodePngFile(benchmark::State& state) { DecodeOnly(state, PhotoPng(state)); }
BENCHMARK(BM_DecodePngFile)->Apply(PhotoSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DecodeJpegFile(benchmark::State& state) { DecodeOnly(state, PhotoJpeg(state)); }
BENCHMARK(BM_DecodeJpegFile)->Apply(PhotoSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// --- the other steps alone --------------------------------------------------------

SourceLayout PhotoLayout(const SamplePhoto& photo) {
  return {photo.width, photo.height, photo.width, photo.height, false, PixelLayout::kRgb};
}

// Scaling the decoded rows to the screen and dithering them, on one thread,
// with a fresh nearest-colour table as a run builds it. scaledRows, when
// given, keeps the screen rows as the dithering took them.
void ScaleAndDither(const SamplePhoto& photo, const std::vector<RowBatch>& batches, ScreenPicture* screen,
                    std::vector<uint16_t>* scaledRows) {
  NearestColourTable table = MakeNearestColourTable(ProgramPalette());
  ScreenScaler scaler;
  Ditherer ditherer;
  std::vector<uint16_t> row;
  StartScaling(&scaler, PhotoLayout(photo));
  StartDithering(&ditherer, &table, screen, scaler.left, scaler.top, scaler.width);
  row.resize(static_cast<size_t>(scaler.width) * 3);
  const bool straight = PassesRowsStraight(scaler);
  int dithered = 0;
  for (const RowBatch& batch : batches) {
    for (int r = 0; r < batch.rowCount; ++r) {
      if (straight) {  // as a run does it
        PassRowStraight(scaler, batch, r, row.data());
        DitherRow(&ditherer, dithered++, row.data());
        if (scaledRows != nullptr) scaledRows->insert(scaledRows->end(), row.begin(), row.end());
        continue;
      }
      ScaleSourceRow(&scaler, batch, r);
      for (; dithered < scaler.finishedRows; ++dithered) {
        TakeScaledRow(&scaler, dithered, row.data());
        DitherRow(&ditherer, dithered, row.data());
        if (scaledRows != nullptr) scaledRows->insert(scaledRows->end(), row.begin(), row.end());
      }
    }
  }
}

void BM_ScaleAndDither(benchmark::State& state) {
  const SamplePhoto& photo = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::vector<RowBatch> batches = PhotoBatches(photo);
  for (auto _ : state) {
    ScreenPicture screen;
    ScaleAndDither(photo, batches, &screen, nullptr);
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_ScaleAndDither)->Apply(PhotoSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Dithering alone, on the screen rows already scaled, with a fresh
// nearest-colour table as a run builds it.
void BM_Dither(benchmark::State& state) {
  const SamplePhoto& photo = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<uint16_t> scaledRows;
  ScreenPicture unused;
  ScaleAndDither(photo, PhotoBatches(photo), &unused, &scaledRows);
  int left, top, width, height;
  FitOnScreen(photo.width, photo.height, &left, &top, &width, &height);
  for (auto _ : state) {
    NearestColourTable table = MakeNearestColourTable(ProgramPalette());
    ScreenPicture screen;
    Ditherer ditherer;
    StartDithering(&ditherer, &table, &screen, left, top, width);
    for (int y = 0; y < height; ++y) DitherRow(&ditherer, y, &scaledRows[static_cast<size_t>(y) * width * 3]);
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_Dither)->Apply(PhotoSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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

void BM_FromPngFile(benchmark::State& state) { FromFile(state, PhotoPng(state)); }
BENCHMARK(BM_FromPngFile)->Apply(PhotoSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FromJpegFile(benchmark::State& state) { FromFile(state, PhotoJpeg(state)); }
BENCHMARK(BM_FromJpegFile)->Apply(PhotoSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The fixtures are made before any timing starts.
  ProgramPalette();
  for (const auto& [width, height] : kPhotoSizes) {
    PhotoFile(width, height, SampleFormat::kPng);
    PhotoFile(width, height, SampleFormat::kJpeg);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(BenchFolder(), ignored);
  return 0;
}
