// Build-time generator of the 8 x 8 bitmap font table.
//
//   gen_font8x8 CONSOLE_FONT.psf.gz EXTRA_GLYPHS.txt OUTPUT.cpp
//
// Reads a Linux console font (PSF1 or PSF2, gzip-compressed, 8 x 8 glyphs,
// with a Unicode table), finds for every code page 437 code the glyph of that
// code's Unicode character, takes the glyphs the console font lacks from the
// text-art file, and writes the table kFont8x8[256][8] (platform/bitmap_font.h).
// Codes 0, 32 and 255 are blank. The build stops with a clear message when a
// code has no glyph from either source.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Glyph = std::array<uint8_t, 8>;

// The Unicode characters each code page 437 code shows, best first; later
// entries are stand-ins that look the same when a font lacks the first.
// Codes 0, 32 and 255 are blank and have no entry.
struct CodeCharacters {
  int code;
  std::vector<uint32_t> unicode;
};

const std::vector<CodeCharacters> kCodePage437 = {
    {1, {0x263A}},          {2, {0x263B}},          {3, {0x2665}},          {4, {0x2666}},
    {5, {0x2663}},          {6, {0x2660}},          {7, {0x2022}},          {8, {0x25D8}},
    {9, {0x25CB}},          {10, {0x25D9}},         {11, {0x2642}},         {12, {0x2640}},
    {13, {0x266A}},         {14, {0x266B}},         {15, {0x263C}},         {16, {0x25BA, 0x25B6}},
    {17, {0x25C4, 0x25C0}}, {18, {0x2195}},         {19, {0x203C}},         {20, {0x00B6}},
    {21, {0x00A7}},         {22, {0x25AC}},         {23, {0x21A8}},         {24, {0x2191}},
    {25, {0x2193}},         {26, {0x2192}},         {27, {0x2190}},         {28, {0x221F}},
    {29, {0x2194}},         {30, {0x25B2}},         {31, {0x25BC}},         {127, {0x2302}},
    {128, {0x00C7}},        {129, {0x00FC}},        {130, {0x00E9}},        {131, {0x00E2}},
    {132, {0x00E4}},        {133, {0x00E0}},        {134, {0x00E5}},        {135, {0x00E7}},
    {136, {0x00EA}},        {137, {0x00EB}},        {138, {0x00E8}},        {139, {0x00EF}},
    {140, {0x00EE}},        {141, {0x00EC}},        {142, {0x00C4}},        {143, {0x00C5}},
    {144, {0x00C9}},        {145, {0x00E6}},        {146, {0x00C6}},        {147, {0x00F4}},
    {148, {0x00F6}},        {149, {0x00F2}},        {150, {0x00FB}},        {151, {0x00F9}},
    {152, {0x00FF}},        {153, {0x00D6}},        {154, {0x00DC}},        {155, {0x00A2}},
    {156, {0x00A3}},        {157, {0x00A5}},        {158, {0x20A7}},        {159, {0x0192}},
    {160, {0x00E1}},        {161, {0x00ED}},        {162, {0x00F3}},        {163, {0x00FA}},
    {164, {0x00F1}},        {165, {0x00D1}},        {166, {0x00AA}},        {167, {0x00BA}},
    {168, {0x00BF}},        {169, {0x2310}},        {170, {0x00AC}},        {171, {0x00BD}},
    {172, {0x00BC}},        {173, {0x00A1}},        {174, {0x00AB}},        {175, {0x00BB}},
    {176, {0x2591}},        {177, {0x2592}},        {178, {0x2593}},        {179, {0x2502}},
    {180, {0x2524}},        {181, {0x2561}},        {182, {0x2562}},        {183, {0x2556}},
    {184, {0x2555}},        {185, {0x2563}},        {186, {0x2551}},        {187, {0x2557}},
    {188, {0x255D}},        {189, {0x255C}},        {190, {0x255B}},        {191, {0x2510}},
    {192, {0x2514}},        {193, {0x2534}},        {194, {0x252C}},        {195, {0x251C}},
    {196, {0x2500}},        {197, {0x253C}},        {198, {0x255E}},        {199, {0x255F}},
    {200, {0x255A}},        {201, {0x2554}},        {202, {0x2569}},        {203, {0x2566}},
    {204, {0x2560}},        {205, {0x2550}},        {206, {0x256C}},        {207, {0x2567}},
    {208, {0x2568}},        {209, {0x2564}},        {210, {0x2565}},        {211, {0x2559}},
    {212, {0x2558}},        {213, {0x2552}},        {214, {0x2553}},        {215, {0x256B}},
    {216, {0x256A}},        {217, {0x2518}},        {218, {0x250C}},        {219, {0x2588}},
    {220, {0x2584}},        {221, {0x258C}},        {222, {0x2590}},        {223, {0x2580}},
    {224, {0x03B1}},        {225, {0x00DF, 0x03B2}}, {226, {0x0393}},       {227, {0x03C0}},
    {228, {0x03A3, 0x2211}}, {229, {0x03C3}},       {230, {0x00B5, 0x03BC}}, {231, {0x03C4}},
    {232, {0x03A6}},        {233, {0x0398}},        {234, {0x03A9, 0x2126}}, {235, {0x03B4}},
    {236, {0x221E}},        {237, {0x03C6, 0x03D5}}, {238, {0x03B5, 0x2208}}, {239, {0x2229}},
    {240, {0x2261}},        {241, {0x00B1}},        {242, {0x2265}},        {243, {0x2264}},
    {244, {0x2320}},        {245, {0x2321}},        {246, {0x00F7}},        {247, {0x2248}},
    {248, {0x00B0}},        {249, {0x2219, 0x00B7}}, {250, {0x00B7}},       {251, {0x221A}},
    {252, {0x207F}},        {253, {0x00B2}},        {254, {0x25A0}},
};

// Printable ASCII 33..126 shows its own character.
std::vector<uint32_t> CharactersOf(int code) {
  if (code >= 33 && code <= 126) return {static_cast<uint32_t>(code)};
  for (const CodeCharacters& entry : kCodePage437)
    if (entry.code == code) return entry.unicode;
  return {};
}

bool IsBlankCode(int code) { return code == 0 || code == 32 || code == 255; }

// Every failure ends the run through main, which reports it.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

std::vector<uint8_t> ReadGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Fail("cannot open the console font " + path);
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  int got;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  bool failed = got < 0;
  gzclose(file);
  if (failed) Fail("cannot read the console font " + path);
  return bytes;
}

// The console font: its glyphs and, for each Unicode character its table
// names, the glyph that shows it.
struct ConsoleFont {
  std::vector<Glyph> glyphs;
  std::map<uint32_t, int> glyphOfCharacter;
};

uint32_t ReadLittleEndian(const std::vector<uint8_t>& bytes, size_t at, int size) {
  if (at + size > bytes.size()) Fail("the console font is cut short");
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// Glyph rows of 8 pixels stored one byte a row, leftmost pixel in the top bit.
void ReadGlyphs(const std::vector<uint8_t>& bytes, size_t at, int count, int bytesPerGlyph, ConsoleFont& font) {
  if (at + static_cast<size_t>(count) * bytesPerGlyph > bytes.size()) Fail("the console font's glyphs are cut short");
  for (int g = 0; g < count; ++g) {
    Glyph glyph{};
    for (int row = 0; row < 8; ++row) glyph[row] = bytes[at + g * bytesPerGlyph + row];
    font.glyphs.push_back(glyph);
  }
}

// PSF1: a table of little-endian UCS-2 values per glyph, 0xFFFE opens a
// sequence of combined characters (not used here), 0xFFFF ends the glyph.
ConsoleFont ReadPsf1(const std::vector<uint8_t>& bytes) {
  int mode = bytes[2];
  int charSize = bytes[3];
  if (charSize != 8) Fail("the console font is not 8 pixels high (PSF1 glyph size " + std::to_string(charSize) + ")");
  int count = (mode & 0x01) ? 512 : 256;
  bool hasTable = (mode & 0x06) != 0;
  if (!hasTable) Fail("the console font has no Unicode table");
  ConsoleFont font;
  ReadGlyphs(bytes, 4, count, charSize, font);
  size_t at = 4 + static_cast<size_t>(count) * charSize;
  for (int g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      uint32_t value = ReadLittleEndian(bytes, at, 2);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        inSequence = true;
        continue;
      }
      if (!inSequence) font.glyphOfCharacter.emplace(value, g);
    }
  }
  return font;
}

// PSF2: a header of little-endian 32-bit fields, then the glyphs, then per
// glyph UTF-8 characters, 0xFE opens a sequence, 0xFF ends the glyph.
ConsoleFont ReadPsf2(const std::vector<uint8_t>& bytes) {
  uint32_t headerSize = ReadLittleEndian(bytes, 8, 4);
  uint32_t flags = ReadLittleEndian(bytes, 12, 4);
  uint32_t count = ReadLittleEndian(bytes, 16, 4);
  uint32_t charSize = ReadLittleEndian(bytes, 20, 4);
  uint32_t height = ReadLittleEndian(bytes, 24, 4);
  uint32_t width = ReadLittleEndian(bytes, 28, 4);
  if (width != 8 || height != 8 || charSize != 8)
    Fail("the console font is not 8 x 8 (PSF2 " + std::to_string(width) + " x " + std::to_string(height) + ")");
  if ((flags & 0x01) == 0) Fail("the console font has no Unicode table");
  ConsoleFont font;
  ReadGlyphs(bytes, headerSize, static_cast<int>(count), static_cast<int>(charSize), font);
  size_t at = headerSize + static_cast<size_t>(count) * charSize;
  for (uint32_t g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at >= bytes.size()) Fail("the console font's Unicode table is cut short");
      uint8_t lead = bytes[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      uint32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
      for (int i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) Fail("the console font's Unicode table is cut short");
        value = value << 6 | (bytes[at + i] & 0x3F);
      }
      at += length;
      if (!inSequence) font.glyphOfCharacter.emplace(value, static_cast<int>(g));
    }
  }
  return font;
}

ConsoleFont ReadConsoleFont(const std::string& path) {
  std::vector<uint8_t> bytes = ReadGzipFile(path);
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) return ReadPsf1(bytes);
  if (bytes.size() >= 32 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86)
    return ReadPsf2(bytes);
  Fail(path + " is not a PSF console font");
}

// The text-art file: "code N" (a decimal code page 437 code, the rest of the
// line is a comment) followed by 8 rows of 8 characters, "#" for a set pixel
// and "." for a clear one. Lines starting with ";" and empty lines between
// glyphs are comments.
std::map<int, Glyph> ReadExtraGlyphs(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open the glyph file " + path);
  std::map<int, Glyph> glyphs;
  std::string line;
  int lineNumber = 0;
  auto where = [&] { return path + ":" + std::to_string(lineNumber) + ": "; };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == ';') continue;
    std::istringstream header(line);
    std::string word;
    int code = -1;
    if (!(header >> word >> code) || word != "code" || code < 0 || code > 255)
      Fail(where() + "expected \"code N\" with N in 0..255");
    if (glyphs.count(code)) Fail(where() + "code " + std::to_string(code) + " is drawn twice");
    Glyph glyph{};
    for (int row = 0; row < 8; ++row) {
      ++lineNumber;
      if (!std::getline(in, line)) Fail(where() + "the glyph of code " + std::to_string(code) + " has fewer than 8 rows");
      if (line.size() < 8) Fail(where() + "a glyph row needs 8 characters of \"#\" or \".\"");
      for (int column = 0; column < 8; ++column) {
        char c = line[column];
        if (c != '#' && c != '.') Fail(where() + "a glyph row may only hold \"#\" and \".\"");
        if (c == '#') glyph[row] |= static_cast<uint8_t>(0x80 >> column);
      }
    }
    glyphs[code] = glyph;
  }
  return glyphs;
}

std::string RowArt(uint8_t row) {
  std::string art;
  for (int column = 0; column < 8; ++column) art += (row & (0x80 >> column)) ? '#' : '.';
  return art;
}

}  // namespace

int GenerateTable(int argc, char** argv) {
  if (argc != 4) Fail("usage: gen_font8x8 CONSOLE_FONT.psf.gz EXTRA_GLYPHS.txt OUTPUT.cpp");
  ConsoleFont font = ReadConsoleFont(argv[1]);
  std::map<int, Glyph> extra = ReadExtraGlyphs(argv[2]);

  std::array<Glyph, 256> table{};
  std::array<std::string, 256> source{};
  std::string missing;
  for (int code = 0; code < 256; ++code) {
    if (IsBlankCode(code)) {
      source[code] = "blank";
      continue;
    }
    // Our own drawing takes precedence, so a glyph can be redrawn on purpose.
    if (auto it = extra.find(code); it != extra.end()) {
      table[code] = it->second;
      source[code] = "cp437_extra.txt";
      continue;
    }
    std::optional<int> found;
    uint32_t foundCharacter = 0;
    for (uint32_t character : CharactersOf(code)) {
      auto it = font.glyphOfCharacter.find(character);
      if (it != font.glyphOfCharacter.end()) {
        found = it->second;
        foundCharacter = character;
        break;
      }
    }
    if (!found) {
      missing += " " + std::to_string(code);
      continue;
    }
    table[code] = font.glyphs[*found];
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", foundCharacter);
    source[code] = name;
  }
  for (const auto& [code, glyph] : extra)
    if (IsBlankCode(code)) Fail("code " + std::to_string(code) + " is blank and must not be drawn in " + argv[2]);
  if (!missing.empty())
    Fail("no glyph for code page 437 code(s)" + missing + ": the console font " + argv[1] +
         " lacks them; draw them in " + argv[2]);

  std::ofstream out(argv[3]);
  out << "// Generated by tools/gen_font8x8 from " << argv[1] << "\n"
      << "// and " << argv[2] << ". Do not edit.\n"
      << "#include \"platform/bitmap_font.h\"\n\n"
      << "const uint8_t kFont8x8[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    // " << code << " (" << source[code] << ")\n    {";
    for (int row = 0; row < 8; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", table[code][row]);
      out << hex << (row < 7 ? ", " : "");
    }
    out << "},  //";
    for (int row = 0; row < 8; ++row) out << " " << RowArt(table[code][row]);
    out << "\n";
  }
  out << "};\n";
  out.close();
  if (!out) Fail(std::string("cannot write ") + argv[3]);
  return 0;
}

int main(int argc, char** argv) {
  try {
    return GenerateTable(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "gen_font8x8: %s\n", failure.what());
    return 1;
  }
}
