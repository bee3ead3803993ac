/*
 * Text is checked cell by cell against the glyph table, which gives both directions of reading.
 * TextShownAt takes a known text and asks for each character's glyph at its cell; FindText repeats
 * that at each place on the shot. ReadTextAt starts from the pixels instead and tries the codes
 * until one glyph fits. DescribeTextAt joins the two into one failure message.
 */
#include "tests/harness/screen_text.h"

#include <array>
#include <cstdint>

#include "platform/bitmap_font.h"

namespace {

constexpr int kCell = 8;

// The glyph table's rows hold the leftmost pixel in the top bit.
bool GlyphSets(uint8_t code, int column, int row) { return (kFont8x8[code][row] >> (7 - column) & 1) != 0; }

// The whole cell has to fit, so that no pixel outside the shot is asked for: on a shot 64 wide the
// last x is 56.
bool CellOnShot(const ScreenShot& shot, int x, int y) {
  return x >= 0 && y >= 0 && x + kCell <= shot.width && y + kCell <= shot.height;
}

bool GlyphShownAt(const ScreenShot& shot, int x, int y, uint8_t code, int colour) {
  if (!CellOnShot(shot, x, y)) return false;
  for (int row = 0; row < kCell; ++row)
    for (int column = 0; column < kCell; ++column)
      if ((shot.At(x + column, y + row) == colour) != GlyphSets(code, column, row)) return false;
  return true;
}

// The order codes are tried in when a cell is read: printable ASCII first, so
// a cell reads as the letter a test would have written where glyphs look alike.
std::array<uint8_t, 256> ReadingOrder() {
  std::array<uint8_t, 256> order{};
  int next = 0;
  // These 95 codes come first; the loop below adds the other 161, so each code stands in the order
  // once.
  for (int code = 32; code < 127; ++code) order[next++] = static_cast<uint8_t>(code);
  for (int code = 0; code < 256; ++code)
    if (code < 32 || code >= 127) order[next++] = static_cast<uint8_t>(code);
  return order;
}

}  // namespace

bool TextShownAt(const ScreenShot& shot, int x, int y, const std::string& text, int colour) {
  // The cast to uint8_t keeps codes above 127 from becoming negative table rows where char is
  // signed. An empty text passes at any place.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!GlyphShownAt(shot, x + kCell * static_cast<int>(i), y, static_cast<uint8_t>(text[i]), colour)) return false;
  return true;
}

std::string ReadTextAt(const ScreenShot& shot, int x, int y, int length, int colour) {
  static const std::array<uint8_t, 256> order = ReadingOrder();
  std::string read;
  for (int i = 0; i < length; ++i) {
    // Stays when no code fits; a real question mark on the shot reads the same.
    char found = '?';
    for (uint8_t code : order) {
      if (GlyphShownAt(shot, x + kCell * i, y, code, colour)) {
        found = static_cast<char>(code);
        break;
      }
    }
    read.push_back(found);
  }
  return read;
}

std::vector<std::pair<int, int>> FindText(const ScreenShot& shot, const std::string& text, int colour) {
  std::vector<std::pair<int, int>> places;
  const int width = kCell * static_cast<int>(text.size());
  for (int y = 0; y + kCell <= shot.height; ++y)
    for (int x = 0; x + width <= shot.width; ++x)
      if (TextShownAt(shot, x, y, text, colour)) places.emplace_back(x, y);
  return places;
}

std::string DescribeTextAt(const ScreenShot& shot, int x, int y, const std::string& expected, int colour) {
  std::string message = "expected \"" + expected + "\" at (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") in colour " + std::to_string(colour) + "; there it reads \"" +
                        ReadTextAt(shot, x, y, static_cast<int>(expected.size()), colour) + "\"";
  std::vector<std::pair<int, int>> elsewhere = FindText(shot, expected, colour);
  if (elsewhere.empty()) return message + "; it is nowhere on the screen in that colour";
  message += "; it stands at";
  // Lists five places at most, which keeps the message short when a text such as a blank fits
  // nearly everywhere.
  for (std::size_t i = 0; i < elsewhere.size() && i < 5; ++i)
    message += " (" + std::to_string(elsewhere[i].first) + ", " + std::to_string(elsewhere[i].second) + ")";
  return message;
}
