// What the picture maker's tests share: a temporary folder, small pictures
// written as PNG or JPEG by code, the palette as a user sees it, and running
// trakpic or a shell and collecting what it printed and returned.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness/file_bytes.h"
#include "tests/harness/temp_folder.h"

// A picture for a fixture: channels 1 (grey), 2 (grey, alpha), 3 (RGB) or 4
// (RGBA), 8-bit samples, row by row.
struct TestPicture {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> samples;
};

TestPicture UniformPicture(int width, int height, std::array<uint8_t, 3> rgb);
void SetPixel(TestPicture* picture, int x, int y, const std::vector<uint8_t>& sample);

enum class PngKind { kDirect8, kDirect16, kPaletted, kInterlaced };
void WritePng(const std::string& path, const TestPicture& picture, PngKind kind);
// One scan of a progressive JPEG: the components it covers, the spectral
// selection (first and last coefficient) and the successive approximation.
struct JpegScan {
  int componentCount = 0;
  std::array<int, 4> components = {};
  int firstCoefficient = 0;
  int lastCoefficient = 0;
  int approximationHigh = 0;
  int approximationLow = 0;
};
// channels 3 written as YCbCr; cmyk: the RGB picture stored as Adobe-style
// inverted CMYK without black ink, or a picture of 4 channels stored as
// those four inverted values; scans, when given, make it progressive with
// these scans.
void WriteJpeg(const std::string& path, const TestPicture& picture, int quality, bool cmyk,
               const std::vector<JpegScan>& scans = {});

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);

// Lets the runs as "nobody" reach into the test's folder.
void OpenToOthers(const TempFolder& folder);

// The program folder's palette with the 6-bit values expanded to 8 bits, as
// the display shows them.
using ShownPalette = std::array<std::array<int, 3>, 256>;
ShownPalette LoadShownPalette(const std::string& path);
std::string PalettePath();  // the program folder's TRAKO.PAL
std::string TrakpicPath();

struct RunResult {
  int exitCode = -1;  // -1: killed by a signal
  std::string out;
  std::string err;
};
// Runs argv[0] (searched in PATH) in folder with extra "NAME=value"
// environment entries. asNobody: with the user and group "nobody", so that
// file permissions apply even when the tests run as root.
RunResult RunCommand(const std::vector<std::string>& argv, const std::string& folder,
              const std::vector<std::string>& extraEnvironment = {}, bool asNobody = false);
// Whether RunCommand(..., asNobody = true) can work here.
bool CanRunAsNobody();
