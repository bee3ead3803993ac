/*
 * Makes picture files that are unusual for a decoder. The PNG is put together chunk by chunk, with
 * correct lengths and checksums, so that only its amount of pixel data contradicts the header. The
 * JPEGs get a long scan list through WriteJpeg, or have the size patched in their finished bytes.
 */
#include "tests/picture_maker/hostile_pictures.h"

#include <zlib.h>

#include <stdexcept>

namespace {

void PutBigEndian32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian32(png, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so these two are joined first.
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png->insert(png->end(), typed.begin(), typed.end());
  PutBigEndian32(png, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::vector<uint8_t> LyingPng(int width, int height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian32(&header, static_cast<uint32_t>(width));
  PutBigEndian32(&header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(&png, "IHDR", header);
  uint8_t zeros[8] = {};
  // An upper bound at first; compress replaces it with the real length, to which packed is then
  // cut.
  uLongf packedSize = compressBound(sizeof zeros);
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, zeros, sizeof zeros);
  packed.resize(packedSize);
  PutChunk(&png, "IDAT", packed);
  PutChunk(&png, "IEND", {});
  return png;
}

void WriteManyScanJpeg(const std::string& path, const TestPicture& picture, int acScans) {
  if (picture.channels != 3 || acScans < 0 || acScans > 3 * 63) throw std::runtime_error("bad scan fixture");
  std::vector<JpegScan> scans;
  scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});  // the DC coefficients of all components
  // Each scan carries one coefficient of one component: i = 4 gives component 1, coefficient 2,
  // and the last one allowed, i = 188, gives component 2, coefficient 63.
  for (int i = 0; i < acScans; ++i) {
    const int component = i % 3;
    const int coefficient = 1 + i / 3;
    scans.push_back({1, {component, 0, 0, 0}, coefficient, coefficient, 0, 0});
  }
  WriteJpeg(path, picture, 90, false, scans);
}

std::vector<uint8_t> WithDeclaredJpegSize(std::vector<uint8_t> jpeg, int width, int height) {
  // The frame header: FF Cn, length (2), precision (1), height (2), width (2).
  for (size_t i = 2; i + 9 <= jpeg.size(); ++i) {
    if (jpeg[i] == 0xff && jpeg[i + 1] >= 0xc0 && jpeg[i + 1] <= 0xc2) {
      // Both sizes are stored high byte first: a width of 1000 (0x03e8) becomes 03 e8.
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  throw std::runtime_error("no frame header in the JPEG");
}
