// The JPEG decoder: libjpeg(-turbo), a few rows at a time. A picture at least
// twice its place on the screen in both directions is decoded smaller, in the
// DCT domain (by 2, 4 or 8): the decoder then skips most of its inverse
// transform, and the box filter has less to average.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "trakpic/picture_reader.h"
#include "trakpic/screen_scaling.h"

namespace {

constexpr size_t kSourceBufferBytes = 64 * 1024;

// The source manager: the file from its first bytes, which OpenPicture has
// already read, so that a pipe needs no rewinding. At the end of the data it
// warns as libjpeg's own file source does (taken as damage, below).
struct JpegSource {
  jpeg_source_mgr manager;  // first, so libjpeg's pointer is this record's
  FILE* file = nullptr;
  uint8_t buffer[kSourceBufferBytes];
  size_t startBytes = 0;  // already in the buffer before the first fill
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  auto* source = reinterpret_cast<JpegSource*>(info->src);
  size_t count = source->startBytes;
  source->startBytes = 0;
  count += std::fread(source->buffer + count, 1, kSourceBufferBytes - count, source->file);
  if (count == 0) {
    WARNMS(info, JWRN_JPEG_EOF);
    source->buffer[0] = 0xff;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = count;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  jpeg_source_mgr* manager = info->src;
  if (count <= 0) return;
  while (count > static_cast<long>(manager->bytes_in_buffer)) {
    count -= static_cast<long>(manager->bytes_in_buffer);
    FillInputBuffer(info);
  }
  manager->next_input_byte += count;
  manager->bytes_in_buffer -= static_cast<size_t>(count);
}

// What a read works on; as with the PNG reader, the functions with a setjmp
// point own nothing with a destructor.
struct JpegRead {
  jpeg_decompress_struct info;
  jpeg_error_mgr manager;
  jpeg_progress_mgr monitor;
  JpegSource source;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool tooManyScans = false;
  bool readingRows = false;  // past the reading in of a progressive file's scans
  PictureFile* picture = nullptr;
  RowQueue* queue = nullptr;
  Progress* progress = nullptr;
  SourceLayout layout;
};

void JpegError(j_common_ptr info) {
  auto* read = static_cast<JpegRead*>(info->client_data);
  (*info->err->format_message)(info, read->message);
  std::longjmp(read->jump, 1);
}

// A warning of corrupt data (level -1: a truncated file, a damaged stream) is
// taken as an error: the library would otherwise fill in grey and go on.
void JpegMessage(j_common_ptr info, int level) {
  if (level < 0) JpegError(info);
}

// Called as the decoder goes: stops a file with too many scans (the
// decoder goes over the whole picture once for each), and shows progress
// while a progressive file is read in, before its first row.
void MonitorJpeg(j_common_ptr common) {
  auto* read = static_cast<JpegRead*>(common->client_data);
  if (read->info.input_scan_number > kMostJpegScans) {
    read->tooManyScans = true;
    std::longjmp(read->jump, 1);
  }
  const jpeg_progress_mgr& monitor = read->monitor;
  if (read->progress != nullptr && read->info.progressive_mode && !read->readingRows && monitor.pass_limit > 0 &&
      monitor.total_passes > 0)
    ReportProgress(read->progress, (monitor.completed_passes + static_cast<double>(monitor.pass_counter) /
                                                                   monitor.pass_limit) / monitor.total_passes);
}

// The DCT-domain reduction: halved while the picture stays at least twice as
// large as its place on the screen in both directions.
int ReductionFor(int width, int height) {
  int left, top, fittedWidth, fittedHeight;
  FitOnScreen(width, height, &left, &top, &fittedWidth, &fittedHeight);
  int reduction = 1;
  while (reduction < 8 && width >= 2 * reduction * fittedWidth && height >= 2 * reduction * fittedHeight)
    reduction *= 2;
  return reduction;
}

bool ReadJpegHeader(JpegRead* read) {
  if (setjmp(read->jump)) return false;
  jpeg_decompress_struct* info = &read->info;
  jpeg_read_header(info, TRUE);
  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  read->layout.pictureWidth = static_cast<int>(info->image_width);
  read->layout.pictureHeight = static_cast<int>(info->image_height);
  read->layout.pixels = cmyk ? PixelLayout::kInvertedCmyk : PixelLayout::kRgb;
  return true;
}

bool ReadJpegPixels(JpegRead* read) {
  if (setjmp(read->jump)) return false;
  jpeg_decompress_struct* info = &read->info;
  info->scale_num = 1;
  info->scale_denom = static_cast<unsigned>(ReductionFor(read->layout.pictureWidth, read->layout.pictureHeight));
  jpeg_calc_output_dimensions(info);
  read->layout.width = static_cast<int>(info->output_width);
  read->layout.height = static_cast<int>(info->output_height);
  StartRows(read->queue, read->layout);
  jpeg_start_decompress(info);  // a progressive file is read in here, scan by scan
  read->readingRows = true;
  const int pixelBytes = BytesPerPixel(read->layout.pixels);
  const int height = read->layout.height;
  while (static_cast<int>(info->output_scanline) < height) {
    RowBatch* batch = NextBatch(read->queue);
    batch->firstRow = static_cast<int>(info->output_scanline);
    batch->rowStep = 1;
    batch->firstColumn = 0;
    batch->columnStep = 1;
    batch->columnCount = read->layout.width;
    batch->stride = read->layout.width * pixelBytes;
    const int rows = std::min(batch->Capacity(), height - batch->firstRow);
    batch->rowCount = 0;
    while (batch->rowCount < rows) {
      JSAMPROW pointers[16];
      const int asked = std::min(16, rows - batch->rowCount);
      for (int r = 0; r < asked; ++r) pointers[r] = batch->Row(batch->rowCount + r);
      batch->rowCount += static_cast<int>(jpeg_read_scanlines(info, pointers, static_cast<JDIMENSION>(asked)));
    }
    HandOver(read->queue, batch);
    if (read->progress != nullptr && !info->progressive_mode) ReportProgress(read->progress, static_cast<double>(info->output_scanline) / height);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

bool ReadJpegRows(PictureFile* picture, RowQueue* queue, Progress* progress, std::string* whyNot) {
  auto owned = std::make_unique<JpegRead>();  // the source buffer is large for the stack
  JpegRead* read = owned.get();
  read->picture = picture;
  read->queue = queue;
  read->progress = progress;
  read->info.err = jpeg_std_error(&read->manager);
  read->manager.error_exit = JpegError;
  read->manager.emit_message = JpegMessage;
  jpeg_create_decompress(&read->info);
  read->info.client_data = read;
  read->info.mem->max_memory_to_use = kJpegDecoderBytes;
  read->monitor.progress_monitor = MonitorJpeg;
  read->info.progress = &read->monitor;
  JpegSource& source = read->source;
  source.file = picture->file;
  source.startBytes = picture->startBytes;
  std::memcpy(source.buffer, picture->start, picture->startBytes);
  source.manager.init_source = InitSource;
  source.manager.fill_input_buffer = FillInputBuffer;
  source.manager.skip_input_data = SkipInputData;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = TermSource;
  source.manager.bytes_in_buffer = 0;
  source.manager.next_input_byte = nullptr;
  read->info.src = &source.manager;

  const std::string& path = picture->path;
  bool ok = true;
  if (!ReadJpegHeader(read)) {
    *whyNot = path + " is damaged: " + read->message;
    ok = false;
  } else if (RefusedForSize(read->layout.pictureWidth, read->layout.pictureHeight, path, whyNot)) {
    ok = false;
  } else if (!ReadJpegPixels(read)) {
    ok = false;
    const int code = read->manager.msg_code;
    if (read->tooManyScans)
      *whyNot = path + " has more than " + std::to_string(kMostJpegScans) +
                " scans, far more than a picture needs; it is refused";
    else if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
      *whyNot = path + " is too large: decoding it would take more than " +
                std::to_string(kJpegDecoderBytes / (1024 * 1024)) + " MB";
    else
      *whyNot = path + " is damaged: " + read->message;
  }
  jpeg_destroy_decompress(&read->info);
  return ok;
}
