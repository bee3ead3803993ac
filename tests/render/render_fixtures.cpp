/*
 * Builds the inputs of the render tests, runs the programs on them and compares the screens that
 * come out. Trips are made in memory and written into a test folder; a trip refers to its picture
 * program by name only, so WritePictureProgram has to put a file of that name in the same folder
 * before a run that should succeed. On the way back, screens from the player or from picture files
 * become ScreenShots, which the search functions compare by size, pixel indices and palette. The
 * searches return an index, or -1 when nothing fits.
 */
#include "tests/render/render_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/trip/trip_file.h"
#include "tests/harness/screen_text.h"

namespace fs = std::filesystem;

ProgramRun RunRender(const TestFolder& folder, const std::vector<std::string>& arguments,
                     const std::vector<EnvSetting>& env) {
  return RunProgramWithArguments(folder.path, "trakrender", arguments, env);
}

// Goes line by line and drops those that start with the program's name and have a percent sign
// just before the newline: "trakrender: 40%" is dropped, while a complaint is kept with its
// newline.
std::string ErrorsBesideProgress(const ProgramRun& run) {
  std::string kept;
  std::size_t start = 0;
  while (start < run.err.size()) {
    std::size_t end = run.err.find('\n', start);
    // A last line without a newline is taken up to the end of the text, which also ends the loop.
    if (end == std::string::npos) end = run.err.size() - 1;
    const std::string line = run.err.substr(start, end + 1 - start);
    const bool progress = line.rfind("trakrender: ", 0) == 0 && line.size() > 2 && line[line.size() - 2] == '%';
    if (!progress) kept += line;
    start = end + 1;
  }
  return kept;
}

void WritePictureProgram(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& pixels) {
  // A comment with byte 255 at offset 2 marks a background program; the
  // script copies what follows its first 4096 bytes onto the screen.
  std::string script = "# \xff test picture\nexec dd if=\"$0\" of=\"$TRAK_SCREEN\" bs=4096 skip=1 conv=notrunc status=none\n";
  // Pads the script to exactly one block of 4096 bytes, so that skip=1 lands on the first pixel.
  // The padding is a comment closed by the newline, and exec replaces the shell, which therefore
  // never reads the pixels as commands.
  script.resize(4096, '#');
  script[4095] = '\n';
  std::ofstream file(folder / name, std::ios::binary);
  file << script;
  file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  file.close();
  fs::permissions(folder / name, fs::perms::owner_all);
}

std::vector<uint8_t> BusyPicture() {
  std::vector<uint8_t> pixels(1024 * 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) pixels[y * 1024 + x] = static_cast<uint8_t>(16 + (x / 6 + y / 10 * 7) % 200);
  return pixels;
}

// Elements are filled from index 2 on, so a count of 5 gives four strokes. Each starts where the
// one before ended: element 2 runs from (150, 380) to (161, 392), element 3 from there back up to
// (172, 380). Their colours, 220 to 227, lie outside the 16 to 215 that BusyPicture uses, so
// strokes stand out from it.
TripDocument ZigzagTrip(int count, const std::string& picture) {
  TripDocument trip;
  trip.backgroundName = picture;
  trip.segmentCount = static_cast<uint16_t>(count);
  for (int k = 2; k <= count; ++k) {
    TrackSegment& element = trip.track[k];
    element.xFrom = static_cast<int16_t>(150 + 11 * (k - 2));
    element.yFrom = static_cast<int16_t>(k % 2 == 0 ? 380 : 392);
    element.xTo = static_cast<int16_t>(element.xFrom + 11);
    element.yTo = static_cast<int16_t>(k % 2 == 0 ? 392 : 380);
    element.colour = static_cast<uint8_t>(220 + k % 8);
  }
  const Note notes[] = {
      {160, 300, 253, std::string_view("Start\rDomov"), 1},
      // Within the marker's box of the elements that follow its own.
      {180, 385, 250, std::string_view("Obed"), 4},
      {400, 450, 114, std::string_view("Cesta"), count / 2},
  };
  // The count is raised before it is used, so notes start at index 1.
  for (const Note& note : notes) trip.notes[++trip.noteCount] = note;
  trip.distanceKm = 42;
  trip.description = "Okolo jazera";
  trip.text = "Vylet pre test";
  trip.tripDate = {1997, 3, 3};
  trip.creationStamp = {1997, 3, 3, 10, 0, 1};
  return trip;
}

// Takes the zigzag and moves it six pixels down, so element 2 runs from (150, 386) to (161, 398),
// with other colours, notes and texts to tell the two trips apart.
TripDocument CrossingTrip(int count, const std::string& picture) {
  TripDocument trip = ZigzagTrip(count, picture);
  for (int k = 2; k <= count; ++k) {
    TrackSegment& element = trip.track[k];
    element.yFrom = static_cast<int16_t>(element.yFrom + 6);
    element.yTo = static_cast<int16_t>(element.yTo + 6);
    element.colour = static_cast<uint8_t>(200 + k % 5);
  }
  // Starts the notes over; without this the new ones would follow the zigzag's three.
  trip.noteCount = 0;
  const Note notes[] = {
      {190, 396, 251, std::string_view("Most"), 3},
      {300, 350, 115, std::string_view("Koniec\rcesty"), count},
  };
  for (const Note& note : notes) trip.notes[++trip.noteCount] = note;
  trip.distanceKm = 17;
  trip.description = "Most";
  trip.text = "Druhy";
  trip.tripDate = {1998, 5, 9};
  return trip;
}

// A failed assertion returns from this function only; the caller goes on without the file.
void WriteTrip(const TestFolder& folder, const std::string& name, const TripDocument& trip) {
  ASSERT_TRUE(WriteTripFile(trip, (folder.path / name).string()));
}

TwoTrips::TwoTrips() {
  WritePictureProgram(folder.path, "BUSY.EXE", BusyPicture());
  WriteTrip(folder, "A.TRP", ZigzagTrip(kFirstElements, "BUSY.EXE"));
  WriteTrip(folder, "B.TRP", CrossingTrip(kSecondElements, "BUSY.EXE"));
}

std::vector<ScreenShot> PlayerScreens(const TestFolder& folder, int waitMilliseconds, int count,
                                      const std::string& keysFirst) {
  // keysFirst is pasted in as it is, so it has to consist of whole script lines, each with its
  // newline.
  std::string script = "key Enter\n" + keysFirst + "wait " + std::to_string(waitMilliseconds) + "\n";
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    names.push_back("p" + std::to_string(i) + ".png");
    script += "shot " + names.back() + "\n";
  }
  script += "key ctrl+F10\n";
  ScenarioRun scenario = RunScenario(folder, "TRAKPL.EXE", script, names);
  EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
  return scenario.shots;
}

std::vector<uint8_t> PaintedPicture(const TestFolder& folder, const std::string& name) {
  const fs::path screen = folder.root / "painted.screen";
  // The screen has to exist at its full 786,432 bytes beforehand, as a picture script writes into
  // it without setting its length. The stream is a temporary, so the file is closed before the
  // program starts.
  std::ofstream(screen, std::ios::binary) << std::string(1024 * 768, '\0');
  // The shell takes name as $0. It is needed because scripts from WritePictureProgram have no #!
  // line: the system refuses to execute those directly, and the shell then runs them itself.
  ProgramRun run = RunProgramWithArguments(folder.path, "/bin/sh", {"-c", "exec ./\"$0\" /N", name},
                                           {{"TRAK_SCREEN", screen.string()}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(screen, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<RowBand> kDetailsAndTitleRows = {{28, 70}, {738, 754}};

// Bands include both their ends, so {28, 70} leaves out 43 rows. The palettes have to match in
// full, even if only rows within a band use the differing colour.
bool SameOutside(const ScreenShot& a, const ScreenShot& b, const std::vector<RowBand>& bands) {
  if (a.width != b.width || a.height != b.height || a.palette != b.palette) return false;
  for (int y = 0; y < a.height; ++y) {
    bool inBand = false;
    for (const RowBand& band : bands) inBand |= y >= band.first && y <= band.last;
    if (inBand) continue;
    const std::size_t row = static_cast<std::size_t>(y) * a.width;
    if (!std::equal(a.indices.begin() + row, a.indices.begin() + row + a.width, b.indices.begin() + row)) return false;
  }
  return true;
}

int FindScreenOutside(const std::vector<ScreenShot>& shots, const ScreenShot& screen,
                      const std::vector<RowBand>& bands, int from) {
  // A negative start counts as 0, so the -1 of an earlier failed search begins again at the first
  // shot.
  for (int i = std::max(from, 0); i < static_cast<int>(shots.size()); ++i)
    if (SameOutside(shots[i], screen, bands)) return i;
  return -1;
}

// Compares with the shot at the given index, not with each neighbour. That index has to be a real
// one, so rule out a -1 from a search first.
int NextChange(const std::vector<ScreenShot>& shots, int at) {
  for (int i = at + 1; i < static_cast<int>(shots.size()); ++i)
    if (!SameScreen(shots[i], shots[at])) return i;
  return -1;
}

ScreenShot ReadPicture(const fs::path& path) {
  ScreenShot shot;
  std::string why;
  EXPECT_TRUE(ReadScreenShot(path.string(), &shot, &why)) << why;
  return shot;
}

bool SameScreen(const ScreenShot& a, const ScreenShot& b) {
  return a.width == b.width && a.height == b.height && a.indices == b.indices && a.palette == b.palette;
}

int FindScreen(const std::vector<ScreenShot>& shots, const ScreenShot& screen, int from) {
  for (int i = std::max(from, 0); i < static_cast<int>(shots.size()); ++i)
    if (SameScreen(shots[i], screen)) return i;
  return -1;
}

// Reads the number behind the label: six characters of 8 pixels put the first digit at x = 110 +
// 48 = 158. Up to five digits are taken, stopping at the first other character; 0 means no label
// or no number.
int StatusElement(const ScreenShot& shot) {
  if (!TextShownAt(shot, 110, 10, "Cislo:", 255)) return 0;
  int element = 0;
  for (int cell = 0; cell < 5; ++cell) {
    const std::string digit = ReadTextAt(shot, 110 + 8 * (6 + cell), 10, 1, 255);
    if (digit.empty() || digit[0] < '0' || digit[0] > '9') break;
    element = element * 10 + (digit[0] - '0');
  }
  return element;
}

