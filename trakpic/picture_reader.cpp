#include "trakpic/picture_reader.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cerrno>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// Error text handed from the libraries' error handlers to the reader; the
// handlers jump back to the reader's setjmp point (both libraries are C).
struct DecodeError {
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 200] = {};
};

bool TooLarge(long long width, long long height, const std::string& path, std::string* whyNot) {
  if (width > 0 && height > 0 && width * height <= kLargestPicturePixels) return false;
  if (width <= 0 || height <= 0)
    *whyNot = path + " is damaged: it has no pixels";
  else
    *whyNot = path + " is too large (" + std::to_string(width) + " x " + std::to_string(height) +
              "); at most " + std::to_string(kLargestPicturePixels / 1000000) + " million pixels are taken";
  return true;
}

// --- PNG -------------------------------------------------------------------

void PngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<DecodeError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  std::longjmp(error->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}  // damaged ancillary chunks are skipped quietly

// What a read keeps in memory. The decoding functions reach it only through a
// pointer and own nothing with a destructor, so a jump back from the
// library's error handler to their setjmp point skips no clean-up; the caller
// owns this record and frees it as usual.
struct PngRead {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  DecodeError error;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<png_bytep> rowPointers;
  std::vector<uint8_t> rgba;
};

// Reads the header; false if the library gave up (read->error says why).
bool ReadPngHeader(PngRead* read) {
  if (setjmp(read->error.jump)) return false;
  png_init_io(read->png, read->file);
  png_set_user_limits(read->png, 1000000, 1000000);
  png_read_info(read->png, read->info);
  read->width = png_get_image_width(read->png, read->info);
  read->height = png_get_image_height(read->png, read->info);
  return true;
}

// Reads the pixels as 8-bit red, green, blue, alpha.
bool ReadPngPixels(PngRead* read, Progress* progress) {
  if (setjmp(read->error.jump)) return false;
  png_structp png = read->png;
  png_set_expand(png);  // palette -> RGB, grey below 8 bits -> 8 bits, tRNS -> alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, read->info);
  read->rgba.resize(static_cast<size_t>(read->width) * read->height * 4);
  read->rowPointers.resize(read->height);
  for (png_uint_32 y = 0; y < read->height; ++y)
    read->rowPointers[y] = &read->rgba[static_cast<size_t>(y) * read->width * 4];
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < read->height; ++y) {
      png_read_row(png, read->rowPointers[y], nullptr);
      if (progress != nullptr && (y & 63) == 63)
        ReportProgress(progress, (pass + static_cast<double>(y) / read->height) / passes);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

bool ReadPng(FILE* file, const std::string& path, RgbPicture* picture, Progress* progress, std::string* whyNot) {
  PngRead read;
  read.file = file;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read.error, PngError, PngWarning);
  read.info = read.png ? png_create_info_struct(read.png) : nullptr;
  bool ok = true;
  if (read.info == nullptr) {
    *whyNot = "out of memory reading " + path;
    ok = false;
  } else if (!ReadPngHeader(&read)) {
    *whyNot = path + " is damaged: " + read.error.message;
    ok = false;
  } else if (TooLarge(read.width, read.height, path, whyNot)) {
    ok = false;
  } else if (!ReadPngPixels(&read, progress)) {
    *whyNot = path + " is damaged: " + read.error.message;
    ok = false;
  }
  png_destroy_read_struct(&read.png, read.info ? &read.info : nullptr, nullptr);
  if (!ok) return false;

  // Alpha over black: each colour channel times its opacity, packed in place
  // from four bytes a pixel to three (the write never passes the read).
  const size_t pixels = static_cast<size_t>(read.width) * read.height;
  uint8_t* bytes = read.rgba.data();
  for (size_t i = 0; i < pixels; ++i) {
    int alpha = bytes[i * 4 + 3];
    for (int c = 0; c < 3; ++c) bytes[i * 3 + c] = static_cast<uint8_t>((bytes[i * 4 + c] * alpha + 127) / 255);
  }
  read.rgba.resize(pixels * 3);
  picture->width = static_cast<int>(read.width);
  picture->height = static_cast<int>(read.height);
  picture->rgb = std::move(read.rgba);
  return true;
}

// --- JPEG ------------------------------------------------------------------

struct JpegRead {
  jpeg_decompress_struct info;
  jpeg_error_mgr manager;
  DecodeError error;
  bool cmyk = false;
  std::vector<uint8_t> row;
};

void JpegError(j_common_ptr info) {
  auto* read = static_cast<JpegRead*>(info->client_data);
  (*info->err->format_message)(info, read->error.message);
  std::longjmp(read->error.jump, 1);
}

// A warning of corrupt data (level -1: a truncated file, a damaged stream) is
// taken as an error: the library would otherwise fill in grey and go on.
void JpegMessage(j_common_ptr info, int level) {
  if (level < 0) JpegError(info);
}

bool ReadJpegHeader(JpegRead* read, FILE* file) {
  if (setjmp(read->error.jump)) return false;
  jpeg_stdio_src(&read->info, file);
  jpeg_read_header(&read->info, TRUE);
  read->cmyk = read->info.jpeg_color_space == JCS_CMYK || read->info.jpeg_color_space == JCS_YCCK;
  read->info.out_color_space = read->cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_calc_output_dimensions(&read->info);
  return true;
}

bool ReadJpegPixels(JpegRead* read, RgbPicture* picture, Progress* progress) {
  if (setjmp(read->error.jump)) return false;
  jpeg_decompress_struct* info = &read->info;
  jpeg_start_decompress(info);
  const int width = static_cast<int>(info->output_width);
  const int height = static_cast<int>(info->output_height);
  picture->width = width;
  picture->height = height;
  picture->rgb.resize(static_cast<size_t>(width) * height * 3);
  read->row.resize(static_cast<size_t>(width) * info->output_components);
  while (info->output_scanline < info->output_height) {
    int y = static_cast<int>(info->output_scanline);
    JSAMPROW rows[1] = {read->row.data()};
    jpeg_read_scanlines(info, rows, 1);
    const uint8_t* in = read->row.data();
    uint8_t* out = &picture->rgb[static_cast<size_t>(y) * width * 3];
    if (read->cmyk) {
      // Adobe writes CMYK inverted, as nearly every CMYK JPEG is: 255 = no ink.
      for (int x = 0; x < width; ++x) {
        int k = in[x * 4 + 3];
        for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<uint8_t>((in[x * 4 + c] * k + 127) / 255);
      }
    } else {
      std::memcpy(out, in, static_cast<size_t>(width) * 3);
    }
    if (progress != nullptr && (y & 63) == 63) ReportProgress(progress, static_cast<double>(y) / height);
  }
  jpeg_finish_decompress(info);
  return true;
}

bool ReadJpeg(FILE* file, const std::string& path, RgbPicture* picture, Progress* progress, std::string* whyNot) {
  JpegRead read;
  read.info.err = jpeg_std_error(&read.manager);
  read.manager.error_exit = JpegError;
  read.manager.emit_message = JpegMessage;
  jpeg_create_decompress(&read.info);
  read.info.client_data = &read;
  bool ok = true;
  if (!ReadJpegHeader(&read, file)) {
    *whyNot = path + " is damaged: " + read.error.message;
    ok = false;
  } else if (TooLarge(read.info.output_width, read.info.output_height, path, whyNot)) {
    ok = false;
  } else if (!ReadJpegPixels(&read, picture, progress)) {
    *whyNot = path + " is damaged: " + read.error.message;
    ok = false;
  }
  jpeg_destroy_decompress(&read.info);
  return ok;
}

}  // namespace

bool ReadPicture(const std::string& path, RgbPicture* picture, Progress* progress, std::string* whyNot) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *whyNot = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    *whyNot = "cannot read " + path + ": " + std::strerror(EISDIR);
    return false;
  }
  uint8_t signature[8] = {};
  size_t count = std::fread(signature, 1, sizeof signature, file);
  if (std::ferror(file)) {
    int readErrno = errno;
    std::fclose(file);
    *whyNot = "cannot read " + path + ": " + std::strerror(readErrno);
    return false;
  }
  std::rewind(file);
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  bool ok = false;
  if (count == 8 && std::memcmp(signature, kPngSignature, 8) == 0) {
    ok = ReadPng(file, path, picture, progress, whyNot);
  } else if (count >= 3 && signature[0] == 0xff && signature[1] == 0xd8 && signature[2] == 0xff) {
    ok = ReadJpeg(file, path, picture, progress, whyNot);
  } else {
    *whyNot = path + " is not a PNG or JPEG picture";
  }
  std::fclose(file);
  return ok;
}
