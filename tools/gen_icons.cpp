// Makes an icon file (2400 bytes: 60 columns of 40 pixel codes, column by
// column) from a 60 x 40 text picture: '.' is code 0 (drawn black), 'o' code 2
// (drawn gold) and '#' code 1 (drawn white, as every other code is).
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 60;
constexpr int kRows = 40;

int Fail(const std::string& message) {
  std::cerr << "gen_icons: " << message << "\n";
  return 1;
}

int CodeOf(char symbol) {
  switch (symbol) {
    case '.': return 0;
    case 'o': return 2;
    case '#': return 1;
    default: return -1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: gen_icons ICON.txt ICON.DAT");
  std::ifstream in(argv[1]);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  if (static_cast<int>(rows.size()) != kRows) return Fail(std::string(argv[1]) + ": expected 40 rows");

  std::string bytes(kColumns * kRows, '\0');
  for (int r = 0; r < kRows; ++r) {
    if (static_cast<int>(rows[r].size()) != kColumns)
      return Fail(std::string(argv[1]) + ": row " + std::to_string(r + 1) + " is not 60 characters");
    for (int c = 0; c < kColumns; ++c) {
      int code = CodeOf(rows[r][c]);
      if (code < 0) return Fail(std::string(argv[1]) + ": unknown symbol in row " + std::to_string(r + 1));
      bytes[kRows * c + r] = static_cast<char>(code);
    }
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
