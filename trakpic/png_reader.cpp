// The PNG decoder: libpng, row by row. Of the PNG decoders Debian offers it
// was the fastest here (libspng, stb_image and lodepng took 10%, 50% and 80%
// longer on a 4000 x 3000 photo); most of its time is zlib's inflating.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include "trakpic/picture_reader.h"

namespace {

// Error text handed from libpng's error handler to the reader; the handler
// jumps back to the reader's setjmp point (libpng is C).
struct DecodeError {
  std::jmp_buf jump;
  char message[256] = {};
};

void PngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<DecodeError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  std::longjmp(error->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}  // damaged ancillary chunks are skipped quietly

// What a read works on. The functions with a setjmp point reach it only
// through a pointer and own nothing with a destructor, so a jump back from
// the library's error handler skips no clean-up.
struct PngRead {
  PictureFile* picture = nullptr;
  RowQueue* queue = nullptr;
  Progress* progress = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  DecodeError error;
  SourceLayout layout;
};

// Reads the header; false if the library gave up (read->error says why).
bool ReadPngHeader(PngRead* read) {
  if (setjmp(read->error.jump)) return false;
  png_structp png = read->png;
  png_init_io(png, read->picture->file);
  png_set_sig_bytes(png, 8);  // OpenPicture has read and checked them
  png_set_user_limits(png, kLongestPngSide, kLongestPngSide);
  png_read_info(png, read->info);
  SourceLayout& layout = read->layout;
  layout.width = layout.pictureWidth = static_cast<int>(png_get_image_width(png, read->info));
  layout.height = layout.pictureHeight = static_cast<int>(png_get_image_height(png, read->info));
  layout.interlaced = png_get_interlace_type(png, read->info) == PNG_INTERLACE_ADAM7;
  const bool alpha = (png_get_color_type(png, read->info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                     png_get_valid(png, read->info, PNG_INFO_tRNS) != 0;
  layout.pixels = alpha ? PixelLayout::kRgba : PixelLayout::kRgb;
  return true;
}

// One interlace pass (or the whole picture when it is not interlaced): which
// rows and columns it holds.
struct Pass {
  int firstRow, rowStep, rows;
  int firstColumn, columnStep, columns;
};

Pass PassOf(const SourceLayout& layout, int pass) {
  if (!layout.interlaced) return {0, 1, layout.height, 0, 1, layout.width};
  const png_uint_32 width = layout.width, height = layout.height;
  return {PNG_PASS_START_ROW(pass), 1 << PNG_PASS_ROW_SHIFT(pass), static_cast<int>(PNG_PASS_ROWS(height, pass)),
          PNG_PASS_START_COL(pass), 1 << PNG_PASS_COL_SHIFT(pass), static_cast<int>(PNG_PASS_COLS(width, pass))};
}

// Reads the pixels as 8-bit red, green, blue (and alpha), into the queue. An
// interlaced picture comes pass by pass, each pass's rows holding only its
// own pixels (no interlace handling is asked of libpng, which would need the
// whole picture); passes without pixels are skipped, as libpng skips them.
bool ReadPngPixels(PngRead* read) {
  if (setjmp(read->error.jump)) return false;
  png_structp png = read->png;
  png_set_expand(png);  // palette -> RGB, grey below 8 bits -> 8 bits, tRNS -> alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, read->info);
  const int pixelBytes = BytesPerPixel(read->layout.pixels);
  const int passes = read->layout.interlaced ? 7 : 1;
  long long rowsInAll = 0, rowsDone = 0;
  for (int pass = 0; pass < passes; ++pass) {
    Pass p = PassOf(read->layout, pass);
    if (p.rows > 0 && p.columns > 0) rowsInAll += p.rows;
  }
  for (int pass = 0; pass < passes; ++pass) {
    const Pass p = PassOf(read->layout, pass);
    if (p.rows == 0 || p.columns == 0) continue;
    for (int row = 0; row < p.rows;) {
      RowBatch* batch = NextBatch(read->queue);
      batch->firstRow = p.firstRow + row * p.rowStep;
      batch->rowStep = p.rowStep;
      batch->firstColumn = p.firstColumn;
      batch->columnStep = p.columnStep;
      batch->columnCount = p.columns;
      batch->stride = read->layout.width * pixelBytes;  // libpng copies a whole row's bytes even for a pass
      batch->rowCount = std::min(batch->Capacity(), p.rows - row);
      for (int r = 0; r < batch->rowCount; ++r) png_read_row(png, batch->Row(r), nullptr);
      row += batch->rowCount;
      rowsDone += batch->rowCount;
      HandOver(read->queue, batch);
      if (read->progress != nullptr) ReportProgress(read->progress, static_cast<double>(rowsDone) / rowsInAll);
    }
  }
  png_read_end(png, nullptr);  // the chunks after the pixels, to the end: a cut file is found
  return true;
}

}  // namespace

bool ReadPngRows(PictureFile* picture, RowQueue* queue, Progress* progress, std::string* whyNot) {
  PngRead read;
  read.picture = picture;
  read.queue = queue;
  read.progress = progress;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read.error, PngError, PngWarning);
  read.info = read.png ? png_create_info_struct(read.png) : nullptr;
  bool ok = true;
  if (read.info == nullptr) {
    *whyNot = "out of memory reading " + picture->path;
    ok = false;
  } else if (!ReadPngHeader(&read)) {
    *whyNot = picture->path + " is damaged: " + read.error.message;
    ok = false;
  } else if (RefusedForSize(read.layout.width, read.layout.height, picture->path, whyNot)) {
    ok = false;
  } else {
    StartRows(queue, read.layout);
    if (!ReadPngPixels(&read)) {
      *whyNot = picture->path + " is damaged: " + read.error.message;
      ok = false;
    }
  }
  png_destroy_read_struct(&read.png, read.info ? &read.info : nullptr, nullptr);
  return ok;
}
