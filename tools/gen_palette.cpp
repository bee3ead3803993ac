// Makes a palette file (768 bytes: 256 x red, green, blue, 6 bits each) from
// the readable description in data/palette.txt: named entries first, then the
// remaining indices in order from a colour cube and a grey ramp.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Colour = std::array<int, 3>;

int Fail(const std::string& message) {
  std::cerr << "gen_palette: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: gen_palette palette.txt OUT.PAL");
  std::ifstream in(argv[1]);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);

  std::array<bool, 256> named{};
  std::array<Colour, 256> palette{};
  // Holds the cube colours and a marker for the ramp. The ramp's length depends on how many
  // indices stay unnamed, which is known only after the last line is read, so a fill line may
  // stand before index lines.
  std::vector<Colour> pool;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "fill") {
      std::string kind;
      words >> kind;
      if (kind == "cube") {
        int levels = 0;
        words >> levels;
        // A missing or unreadable count leaves 0 and fails here too; a single level would divide
        // by zero below.
        if (levels < 2) return Fail("line " + std::to_string(lineNumber) + ": cube needs 2 or more levels");
        for (int r = 0; r < levels; ++r)
          for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
              pool.push_back({r * 63 / (levels - 1), g * 63 / (levels - 1), b * 63 / (levels - 1)});
      } else if (kind == "greys") {
        pool.push_back({-1, -1, -1});  // marker: the ramp takes whatever room is left
      } else {
        return Fail("line " + std::to_string(lineNumber) + ": unknown fill " + kind);
      }
      continue;
    }
    int index = std::stoi(first);
    Colour colour{};
    if (!(words >> colour[0] >> colour[1] >> colour[2]) || index < 0 || index > 255)
      return Fail("line " + std::to_string(lineNumber) + ": expected index red green blue");
    for (int value : colour)
      if (value < 0 || value > 63) return Fail("line " + std::to_string(lineNumber) + ": values are 0..63");
    if (named[index]) return Fail("line " + std::to_string(lineNumber) + ": index named twice");
    named[index] = true;
    palette[index] = colour;
  }

  int freeCount = 0;
  for (bool isNamed : named) freeCount += isNamed ? 0 : 1;
  std::vector<Colour> fill;
  for (const Colour& colour : pool) {
    if (colour[0] >= 0) {
      fill.push_back(colour);
      continue;
    }
    // The grey ramp: evenly spaced between black and white, both excluded.
    int greys = freeCount - static_cast<int>(pool.size() - 1);
    // With 16 named entries and a cube of 6 levels, 240 - 216 leaves 24 greys, from 1 * 63 / 25 =
    // 2 up to 24 * 63 / 25 = 60. If the cube alone is already too big, the loop adds nothing and
    // the count check below fails.
    for (int i = 1; i <= greys; ++i) {
      int value = i * 63 / (greys + 1);
      fill.push_back({value, value, value});
    }
  }
  // The loop below takes one fill colour for each unnamed index, so an exact match keeps it inside
  // the vector.
  if (static_cast<int>(fill.size()) != freeCount)
    return Fail("the fills give " + std::to_string(fill.size()) + " colours for " + std::to_string(freeCount) +
                " free indices");

  size_t next = 0;
  for (int index = 0; index < 256; ++index)
    if (!named[index]) palette[index] = fill[next++];

  // Opened only now, so a description that is refused leaves an existing palette file untouched.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (const Colour& colour : palette)
    for (int value : colour) out.put(static_cast<char>(value));
  // Flushing before the test brings out write errors for bytes still held in the buffer, and a
  // failed open is caught here as well.
  if (!out.flush()) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
