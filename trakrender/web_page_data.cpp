#include "trakrender/web_page_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <libdeflate.h>

#include "platform/bitmap_font.h"
#include "platform/screen.h"
#include "platform/screen_png.h"
#include "player/playback.h"
#include "player/player_screens.h"
#include "player/player_state.h"
#include "support/shared/background.h"
#include "support/shared/title_line.h"
#include "trakrender/replay.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ScreenNow() { return Bytes(ScreenPixels(), ScreenPixels() + kScreenBytes); }

std::string Base64(const Bytes& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
    uint32_t group = static_cast<uint32_t>(bytes[at]) << 16;
    if (left > 1) group |= static_cast<uint32_t>(bytes[at + 1]) << 8;
    if (left > 2) group |= bytes[at + 2];
    for (std::size_t k = 0; k < 4; ++k) text += k <= left ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

// The bytes as a zlib stream in Base64, which the page inflates with the
// browser's own DecompressionStream: the patches are mostly long runs of one
// colour and the route is text, so they shrink to a fraction. Made once, so
// as small as libdeflate makes it.
std::string Packed(const Bytes& bytes) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
  if (compressor == nullptr) throw std::bad_alloc();
  Bytes zlib(libdeflate_zlib_compress_bound(compressor, bytes.size()));
  const std::size_t size = libdeflate_zlib_compress(compressor, bytes.data(), bytes.size(), zlib.data(), zlib.size());
  libdeflate_free_compressor(compressor);
  zlib.resize(size);
  return Base64(zlib);
}

std::string Packed(const std::string& text) { return Packed(Bytes(text.begin(), text.end())); }

// A patch: runs of pixels, each as its first pixel's offset on the screen
// (4 bytes, least significant first), its length (2 bytes) and its palette
// indices. `take` says which pixels belong to it.
template <typename Take>
Bytes RunsOf(const Bytes& pixels, Take take) {
  Bytes runs;
  std::size_t at = 0;
  while (at < pixels.size()) {
    if (!take(at)) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < pixels.size() && end - at < 0xffff && take(end)) ++end;
    const uint32_t start = static_cast<uint32_t>(at);
    const uint16_t length = static_cast<uint16_t>(end - at);
    for (int k = 0; k < 4; ++k) runs.push_back(static_cast<uint8_t>(start >> (8 * k)));
    runs.push_back(static_cast<uint8_t>(length));
    runs.push_back(static_cast<uint8_t>(length >> 8));
    runs.insert(runs.end(), pixels.begin() + at, pixels.begin() + end);
    at = end;
  }
  return runs;
}

// What a drawing paints whatever lies under it: drawn once over a screen of
// colour 0 and once over one of colour 1, the pixels that come out the same
// are its own.
Bytes PaintedBy(void (*paint)()) {
  std::memset(ScreenPixels(), 0, kScreenBytes);
  paint();
  const Bytes overBlack = ScreenNow();
  std::memset(ScreenPixels(), 1, kScreenBytes);
  paint();
  const Bytes overOne = ScreenNow();
  return RunsOf(overBlack, [&](std::size_t at) { return overBlack[at] == overOne[at]; });
}

std::string NumberList(const std::vector<int>& numbers) {
  std::string text = "[";
  for (std::size_t k = 0; k < numbers.size(); ++k) text += (k > 0 ? "," : "") + std::to_string(numbers[k]);
  return text + "]";
}

// Texts are code page 437 bytes, drawn by their codes.
std::vector<int> Codes(const std::string& text) {
  std::vector<int> codes;
  for (char c : text) codes.push_back(static_cast<uint8_t>(c));
  return codes;
}

std::string RouteList() {
  std::vector<int> numbers;
  for (int32_t e = 1; e <= LastElement(); ++e) {
    const TrackSegment& element = trip.track[e];
    numbers.insert(numbers.end(), {element.xFrom, element.yFrom, element.xTo, element.yTo, element.colour});
  }
  return NumberList(numbers);
}

std::string NoteList() {
  std::string text = "[";
  const int count = std::min<int>(trip.noteCount, kMaxNotes);
  for (int k = 1; k <= count; ++k) {
    const Note& note = trip.notes[k];
    text += k > 1 ? "," : "";
    text += "{\"x\":" + std::to_string(note.x) + ",\"y\":" + std::to_string(note.y) +
            ",\"colour\":" + std::to_string(note.colour) + ",\"anchor\":" + std::to_string(note.anchor) +
            ",\"text\":" + NumberList(Codes(note.text)) + "}";
  }
  return text + "]";
}

Bytes FontBytes() {
  Bytes font;
  for (const auto& glyph : kFont8x8) font.insert(font.end(), glyph, glyph + kBitmapGlyphSize);
  return font;
}

std::string TripData(const TripDocument& loaded) {
  UseReplayTrip(loaded);
  return "{\"elements\":" + std::to_string(trip.segmentCount) + ",\"fileName\":" +
         NumberList(Codes(trip.fileName)) + ",\n\"details\":\"" + Packed(PaintedBy(DetailsPanel)) +
         "\",\n\"route\":\"" + Packed(RouteList()) + "\",\n\"notes\":" + NoteList() + "}";
}

// What the panel adds to the details: the title line, the borders and the
// icons, the same for every trip.
void PaintFurniture() {
  TitleLine(player.versionTitle);
  DrawPanelFurniture();
}

}  // namespace

bool MakeWebPageData(bool panel, const TripSequence& sequence, std::string* json, std::string* whyNot) {
  uint8_t rgb8[kPaletteBytes];
  ExpandPalette(PaletteEntries(), rgb8);
  const int startX = player.markerX;
  const int startY = player.markerY;

  const Bytes message = PaintedBy(ShowPassMessage);
  const Bytes furniture = PaintedBy(PaintFurniture);
  std::string trips;
  for (const auto& loaded : sequence.trips) trips += (trips.empty() ? "" : ",\n") + TripData(*loaded);
  RunBackground(trip.backgroundName);
  const Bytes picture = ScreenNow();

  Bytes png;
  if (!EncodePalettedPng(picture.data(), kScreenWidth, kScreenHeight, rgb8, &png)) {
    *whyNot = "cannot encode the picture";
    return false;
  }
  *json = std::string("{\"panelOn\":") + (panel ? "true" : "false") +
          ",\n\"picture\":\"" + Base64(png) + "\",\n\"furniture\":\"" + Packed(furniture) +
          "\",\n\"message\":\"" + Packed(message) + "\",\n\"font\":\"" + Base64(FontBytes()) +
          "\",\n\"marker\":[" + std::to_string(startX) + "," + std::to_string(startY) +
          "],\n\"trips\":[" + trips + "]}";
  return true;
}
