// The frames of a 600-element replay, each compressed as a PNG file: by
// libpng with zlib at level 3 and no filter, as trakrender wrote them before,
// and by EncodePalettedPng, as it writes them now. The frames are those of
// render_bench's trip in a frame folder, made by trakrender once at the start
// and decoded to palette indices. Beside them, the settings that
// EncodePalettedPng's was chosen among: libdeflate's levels, row filters.
// One iteration is one frame, every frame once; the CPU time is that of every
// thread, and the files' bytes together (file_bytes) and their ratio to
// libpng's (to_zlib3) are reported beside it.
#include <benchmark/benchmark.h>

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/six_hundred_elements.h"
#include "platform/screen_png.h"
#include "support/trip/trip_file.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/temp_folder.h"
#include "trakrender/render.h"

namespace fs = std::filesystem;

namespace {

// The replay's frames as trakrender draws and compresses them, one an
// element (no hold): its frame folder decoded. Where the ride is off the
// picture, frames repeat; each picture is held once, and each frame names
// its picture.
struct Replay {
  std::vector<ScreenShot> pictures;
  std::vector<std::size_t> frames;
};

Replay ReplayFrames() {
  TempFolder temp("trak-frame-png-bench");
  const fs::path before = fs::current_path();
  fs::copy(TRAK_PROGRAM_DIR, temp.path, fs::copy_options::recursive);
  fs::current_path(temp.path);
  RenderRequest request;
  request.tripPaths = {"RIDE.TRP"};
  request.outputPath = "ride/";
  request.kind = OutputKind::FrameFolder;
  request.elementsPerFrame = 1;
  request.holdSeconds = 0;
  std::string summary, whyNot;
  if (!WriteTripFile(SixHundredElements(), "RIDE.TRP") || !RenderToOutput(request, &summary, &whyNot)) std::abort();
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator("ride")) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  Replay replay;
  for (const fs::path& file : files) {
    ScreenShot picture;
    if (!ReadScreenShot(file.string(), &picture)) std::abort();
    if (replay.pictures.empty() || picture.indices != replay.pictures.back().indices)
      replay.pictures.push_back(std::move(picture));
    replay.frames.push_back(replay.pictures.size() - 1);
  }
  fs::current_path(before);
  return replay;
}

const Replay& Frames() {
  static const Replay replay = ReplayFrames();
  return replay;
}

// libpng's writing into memory.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}
void NoFlush(png_structp) {}

// libpng reports an error by a longjmp: the calls stand apart from every C++
// object, so the jump skips no destructor.
bool WriteWithLibpng(png_structp png, png_infop info, const ScreenShot& frame, png_bytepp rows,
                     std::vector<uint8_t>* bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, bytes, Append, NoFlush);
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(frame.palette.data()), 256);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

// A frame as libpng with zlib's level 3 writes it, filter none.
bool EncodeWithLibpng(const ScreenShot& frame, std::vector<uint8_t>* bytes) {
  bytes->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows(frame.height);
  for (int y = 0; y < frame.height; ++y)
    rows[y] = const_cast<png_bytep>(frame.indices.data()) + static_cast<std::size_t>(y) * frame.width;
  const bool written = info != nullptr && WriteWithLibpng(png, info, frame, rows.data(), bytes);
  png_destroy_write_struct(&png, &info);
  return written;
}

bool EncodeWithTrakrender(const ScreenShot& frame, std::vector<uint8_t>* bytes) {
  return EncodePalettedPng(frame.indices.data(), frame.width, frame.height, frame.palette.data(), bytes);
}

using Encoder = bool (*)(const ScreenShot&, std::vector<uint8_t>*);

// libpng's files' bytes together, for the others' ratio.
double LibpngBytes() {
  static const double bytes = [] {
    double total = 0;
    std::vector<uint8_t> file;
    for (std::size_t picture : Frames().frames) {
      if (!EncodeWithLibpng(Frames().pictures[picture], &file)) std::abort();
      total += static_cast<double>(file.size());
    }
    return total;
  }();
  return bytes;
}

void BM_FramePng(benchmark::State& state, Encoder encode) {
  const Replay& replay = Frames();
  std::vector<uint8_t> file;
  double bytes = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    if (!encode(replay.pictures[replay.frames[next]], &file)) state.SkipWithError("not compressed");
    bytes += static_cast<double>(file.size());
    next = (next + 1) % replay.frames.size();
  }
  state.counters["file_bytes"] = bytes;
  state.counters["to_zlib3"] = bytes / LibpngBytes();
}

// The settings that EncodePalettedPng's was chosen among: libdeflate's level
// and each row's filter. Only the pixels' zlib stream is made; the rest of a
// file (signature, IHDR, sRGB, PLTE, the IDAT's length, type and CRC, IEND)
// is the same for all, kOtherFileBytes.
constexpr double kOtherFileBytes = 8 + 25 + 13 + (12 + 768) + 12 + 12;

enum class RowFilter { None, Sub, Up, UpWhereMostlyAbove };

// The filter bytes of a row: 0 none, 1 the difference to the pixel on the
// left, 2 that to the pixel above.
void FilterRow(const uint8_t* row, const uint8_t* above, int width, RowFilter filter, uint8_t* out) {
  if (above == nullptr && filter != RowFilter::Sub) filter = RowFilter::None;
  if (filter == RowFilter::UpWhereMostlyAbove) {
    int same = 0;
    for (int x = 0; x < width; ++x) same += row[x] == above[x];
    filter = 4 * same >= 3 * width ? RowFilter::Up : RowFilter::None;
  }
  out[0] = static_cast<uint8_t>(filter == RowFilter::None ? 0 : filter == RowFilter::Sub ? 1 : 2);
  for (int x = 0; x < width; ++x) {
    const int before = filter == RowFilter::Sub ? (x > 0 ? row[x - 1] : 0) : filter == RowFilter::Up ? above[x] : 0;
    out[1 + x] = static_cast<uint8_t>(row[x] - before);
  }
}

void BM_Setting(benchmark::State& state, int level, RowFilter filter) {
  const Replay& replay = Frames();
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  std::vector<uint8_t> rows, stream;
  double bytes = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    const ScreenShot& frame = replay.pictures[replay.frames[next]];
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) + 1;
    rows.resize(rowBytes * frame.height);
    for (int y = 0; y < frame.height; ++y) {
      const uint8_t* row = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
      FilterRow(row, y > 0 ? row - frame.width : nullptr, frame.width, filter, &rows[y * rowBytes]);
    }
    stream.resize(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const std::size_t compressed =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), stream.data(), stream.size());
    if (compressed == 0) state.SkipWithError("not compressed");
    bytes += static_cast<double>(compressed) + kOtherFileBytes;
    next = (next + 1) % replay.frames.size();
  }
  libdeflate_free_compressor(compressor);
  state.counters["file_bytes"] = bytes;
  state.counters["to_zlib3"] = bytes / LibpngBytes();
}

struct Setting {
  const char* name;
  int level;
  RowFilter filter;
};

constexpr Setting kSettings[] = {
    {"libdeflate_1_none", 1, RowFilter::None},
    {"libdeflate_2_none", 2, RowFilter::None},
    {"libdeflate_3_none", 3, RowFilter::None},
    {"libdeflate_1_sub", 1, RowFilter::Sub},
    {"libdeflate_1_up", 1, RowFilter::Up},
    {"libdeflate_1_up_where_mostly_above", 1, RowFilter::UpWhereMostlyAbove},
};

}  // namespace

// Registered once the frames are there: as many iterations as frames.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const auto frames = static_cast<benchmark::IterationCount>(Frames().frames.size());
  benchmark::RegisterBenchmark("BM_FramePng/libpng_zlib3", BM_FramePng, EncodeWithLibpng)
      ->Iterations(frames)
      ->MeasureProcessCPUTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FramePng/encode_paletted_png", BM_FramePng, EncodeWithTrakrender)
      ->Iterations(frames)
      ->MeasureProcessCPUTime()
      ->Unit(benchmark::kMillisecond);
  for (const Setting& setting : kSettings)
    benchmark::RegisterBenchmark((std::string("BM_FramePng/") + setting.name).c_str(), BM_Setting, setting.level,
                                 setting.filter)
        ->Iterations(frames)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
