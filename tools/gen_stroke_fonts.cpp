// Build-time generator of the four stroke font tables.
//
//   gen_stroke_fonts HERSHEY_DIR OUTPUT.cpp [DEPFILE]
//
// Reads one Hershey font (.jhf) for each of our stroke fonts and writes
// kStrokeFontTables (platform/stroke_font.h). The build stops with a clear
// message when a file is missing or malformed. DEPFILE, when given, gets a
// make-style rule naming the font files read, so the build makes the tables
// again when one of them changes.
//
// The Hershey Fonts were originally created by Dr. A. V. Hershey while
// working at the U. S. National Bureau of Standards. The format of the font
// data (.jhf) was originally created by James Hurt, Cognition, Inc.
//
// A .jhf file holds one glyph per record, characters 32..126 in order (some
// files add more after them; those are not used). A record is a 5-character
// number, a 3-character count of coordinate pairs, then that many pairs of
// characters, each an offset from 'R': first the glyph's left and right
// bounds, then its points, where the pair " R" lifts the pen. Long records
// may be wrapped onto further lines (every 72 characters in the original
// distribution); the count says where a record ends.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Our fonts in the library's numbering order (1..4) and the Hershey font of
// similar character that stands in for each.
struct FontSource {
  const char* name;
  const char* file;
};
const FontSource kFontSources[4] = {
    {"Triplex", "rowmant.jhf"},    // Roman triplex: a serif face of triple strokes
    {"Small", "rowmans.jhf"},      // Roman simplex: plain single strokes
    {"SansSerif", "futural.jhf"},  // Futura light: sans-serif single strokes
    {"Gothic", "gothiceng.jhf"},   // English gothic (blackletter)
};

constexpr int kGlyphCount = 95;  // characters 32..126
constexpr int kPenUp = -128;

struct Point {
  int x;
  int y;
};

struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<Point> points;
};

struct Font {
  std::vector<Glyph> glyphs;
  int top = 0;
  int bottom = 0;
  int averageWidth = 0;
};

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

std::vector<std::string> ReadRecords(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open the Hershey font " + path);
  std::vector<std::string> records;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 10) Fail(path + ":" + std::to_string(lineNumber) + ": a record is too short");
    int pairs = 0;
    try {
      pairs = std::stoi(line.substr(5, 3));
    } catch (const std::exception&) {
      Fail(path + ":" + std::to_string(lineNumber) + ": no coordinate count in columns 6..8");
    }
    size_t length = 8 + 2 * static_cast<size_t>(pairs);
    std::string more;
    while (line.size() < length && std::getline(in, more)) {
      ++lineNumber;
      if (!more.empty() && more.back() == '\r') more.pop_back();
      line += more;
    }
    if (line.size() < length) Fail(path + ":" + std::to_string(lineNumber) + ": the last record is cut short");
    records.push_back(line.substr(0, length));
  }
  return records;
}

Glyph ParseGlyph(const std::string& record) {
  auto unit = [](char c) { return static_cast<int>(c) - 'R'; };
  Glyph glyph;
  glyph.left = unit(record[8]);
  glyph.right = unit(record[9]);
  for (size_t at = 10; at + 1 < record.size(); at += 2) {
    if (record[at] == ' ' && record[at + 1] == 'R')
      glyph.points.push_back({kPenUp, kPenUp});
    else
      glyph.points.push_back({unit(record[at]), unit(record[at + 1])});
  }
  // A few glyphs' strokes reach their right bound (and one file has a glyph
  // with an empty advance); widen the bounds so every stroke lies inside its
  // own advance and drawn text never pokes out of its measured width.
  for (const Point& point : glyph.points) {
    if (point.x == kPenUp) continue;
    glyph.left = std::min(glyph.left, point.x);
    glyph.right = std::max(glyph.right, point.x + 1);
  }
  return glyph;
}

bool IsLetterOrDigit(int character) {
  return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z');
}

Font ReadFont(const std::string& path) {
  std::vector<std::string> records = ReadRecords(path);
  if (records.size() < kGlyphCount)
    Fail(path + " holds " + std::to_string(records.size()) + " glyphs, fewer than the 95 of characters 32..126");
  Font font;
  font.top = 1000;
  font.bottom = -1000;
  int widthSum = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    Glyph glyph = ParseGlyph(records[i]);
    widthSum += glyph.right - glyph.left;
    if (IsLetterOrDigit(32 + i))
      for (const Point& point : glyph.points) {
        if (point.x == kPenUp) continue;
        font.top = std::min(font.top, point.y);
        font.bottom = std::max(font.bottom, point.y);
      }
    font.glyphs.push_back(std::move(glyph));
  }
  if (font.top > font.bottom) Fail(path + " has no strokes in its letters and digits");
  font.averageWidth = (widthSum + kGlyphCount / 2) / kGlyphCount;
  return font;
}

std::string CharacterComment(int character) {
  if (character == '\\') return "backslash";
  return std::string(1, static_cast<char>(character));
}

void WriteFont(std::ofstream& out, int index, const Font& font) {
  std::string prefix = std::string("k") + kFontSources[index].name;
  out << "// " << kFontSources[index].name << ", from " << kFontSources[index].file << "\n";
  out << "const StrokePoint " << prefix << "Points[] = {\n";
  for (int i = 0; i < kGlyphCount; ++i) {
    out << "    // " << CharacterComment(32 + i) << "\n   ";
    for (const Point& point : font.glyphs[i].points) out << " {" << point.x << ", " << point.y << "},";
    out << "\n";
  }
  out << "    {0, 0}};\n";
  out << "const StrokeGlyph " << prefix << "Glyphs[] = {\n";
  size_t first = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    const Glyph& glyph = font.glyphs[i];
    out << "    {" << glyph.left << ", " << glyph.right << ", " << first << ", " << glyph.points.size() << "},  // "
        << CharacterComment(32 + i) << "\n";
    first += glyph.points.size();
  }
  out << "};\n\n";
  if (first > 65535) Fail(std::string(kFontSources[index].file) + " has too many points for the table");
}

// A path as a make-style dependency file spells it: blanks, '#' and '$'
// escaped.
std::string DepfilePath(const std::string& path) {
  std::string spelled;
  for (char c : path) {
    if (c == ' ' || c == '#') spelled += '\\';
    if (c == '$') spelled += '$';
    spelled += c;
  }
  return spelled;
}

void WriteDepfile(const std::string& depfile, const std::string& output, const std::string& folder) {
  std::ofstream out(depfile);
  out << DepfilePath(output) << ":";
  for (const FontSource& source : kFontSources) out << " \\\n  " << DepfilePath(folder + "/" + source.file);
  out << "\n";
  out.close();
  if (!out) Fail("cannot write " + depfile);
}

int Generate(int argc, char** argv) {
  if (argc != 3 && argc != 4) Fail("usage: gen_stroke_fonts HERSHEY_DIR OUTPUT.cpp [DEPFILE]");
  std::string folder = argv[1];
  std::vector<Font> fonts;
  for (const FontSource& source : kFontSources) fonts.push_back(ReadFont(folder + "/" + source.file));

  std::ofstream out(argv[2]);
  out << "// Generated by tools/gen_stroke_fonts from the Hershey fonts in " << folder << ". Do not edit.\n"
      << "// The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the\n"
      << "// U. S. National Bureau of Standards. The format of the font data in this distribution\n"
      << "// was originally created by James Hurt, Cognition, Inc.\n"
      << "#include \"platform/stroke_font.h\"\n\n"
      << "namespace {\n\n";
  for (int i = 0; i < 4; ++i) WriteFont(out, i, fonts[i]);
  out << "}  // namespace\n\n"
      << "const StrokeFontTable kStrokeFontTables[4] = {\n";
  for (int i = 0; i < 4; ++i) {
    std::string prefix = std::string("k") + kFontSources[i].name;
    out << "    {\"" << kFontSources[i].name << "\", \"" << kFontSources[i].file << "\", " << fonts[i].top << ", "
        << fonts[i].bottom << ", " << fonts[i].averageWidth << ", " << kGlyphCount << ", " << prefix << "Glyphs, "
        << prefix << "Points},\n";
  }
  out << "};\n";
  out.close();
  if (!out) Fail(std::string("cannot write ") + argv[2]);
  if (argc == 4) WriteDepfile(argv[3], argv[2], folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Generate(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "gen_stroke_fonts: %s\n", failure.what());
    return 1;
  }
}
