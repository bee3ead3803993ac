/*
 * Builds the folders, trips and scripts the player's tests run on, and reads the results back from
 * screenshots. A trip from RowTrip goes into a PlayerFolder beside its plain background;
 * PlayScript wraps the test's body in the keys that start and end the playback, and RunScenario
 * returns the shots. ElementX and ElementY tie both ends together: RowTrip places the elements by
 * them, and ElementOfMarker searches them to turn a marker's place back into an element number.
 */
#include "tests/player/player_fixtures.h"

#include <cstdio>
#include <fstream>

#include "support/trip/trip_file.h"
#include "tests/harness/screen_text.h"

namespace fs = std::filesystem;

const std::vector<std::string> kBanner = {"", "TRAKPL 0.1 beta testovacia verzia", "", "kontrolujem sucasti..."};
const std::vector<std::string> kChecksPassed = {" - TRAKPL.EXE...OK!", " - TRAKPL.PAL...OK!"};
const std::vector<std::string> kClosingLines = {"", "TRAKPL 0.1 beta testovacia verzia", "", ""};

std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

void WritePlainBackground(const fs::path& folder, const std::string& name, int colour) {
  // Three octal digits, as tr expects: colour 7 becomes \007. The script writes 786432 bytes, one
  // for each pixel of 1024 x 768.
  char octal[8];
  std::snprintf(octal, sizeof octal, "\\%03o", colour);
  // A comment line with byte 255 at offset 2 marks a background program.
  std::ofstream(folder / name, std::ios::binary)
      << "# \xff plain picture\n"
      << "head -c 786432 /dev/zero | tr '\\000' '" << octal << "' | dd of=\"$TRAK_SCREEN\" conv=notrunc status=none\n";
  fs::permissions(folder / name, fs::perms::owner_all);
}

// x wraps after 75 elements (k = 74 gives 928, k = 75 gives 40 again), while y keeps growing by 3,
// so no two elements share a start; k = 200 is at y 700, still on the screen.
int ElementX(int k) { return k == 1 ? 0 : 40 + 12 * (k % 75); }
int ElementY(int k) { return k == 1 ? 0 : 100 + 3 * k; }

TripDocument RowTrip(int count) {
  TripDocument trip;
  trip.backgroundName = "PLAIN.EXE";
  trip.segmentCount = static_cast<uint16_t>(count);
  for (int k = 2; k <= count; ++k) {
    TrackSegment& segment = trip.track[k];
    segment.xFrom = static_cast<int16_t>(ElementX(k));
    segment.yFrom = static_cast<int16_t>(ElementY(k));
    segment.xTo = static_cast<int16_t>(ElementX(k) + 8);
    segment.yTo = segment.yFrom;
    segment.colour = 224;
  }
  trip.tripDate = {1997, 3, 3};
  trip.creationStamp = {1997, 3, 3, 10, 0, 1};
  return trip;
}

PlayerFolder::PlayerFolder(const TripDocument& trip) {
  // With this trip gone T.TRP is the first row of the list, so the single Enter in PlayScript
  // chooses it.
  fs::remove(folder.path / "VYLET.TRP");
  WritePlainBackground(folder.path, "PLAIN.EXE", kPlainColour);
  WriteTripFile(trip, (folder.path / "T.TRP").string());
}

ScenarioRun PlayScript(const PlayerFolder& folder, const std::string& body, const std::vector<std::string>& shots) {
  return RunScenario(folder.folder, "TRAKPL.EXE", "key Enter\nwait 50\n" + body + "\nkey ctrl+F10\n", shots);
}

ScenarioRun Play(const TripDocument& trip, const std::string& body, const std::vector<std::string>& shots) {
  PlayerFolder folder(trip);
  return PlayScript(folder, body, shots);
}

std::string ShotLines(const std::string& prefix, int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "shot " + prefix + std::to_string(i) + ".png\n";
  return lines;
}

std::vector<std::string> ShotNames(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i) + ".png");
  return names;
}

MarkerPlace MarkerOnShot(const ScreenShot& shot) {
  MarkerPlace place;
  // Scanning from the far edge inwards lets the last match win, which leaves the smallest
  // coordinate.
  for (int x = shot.width - 1; x >= 0; --x)
    if (shot.At(x, shot.height - 1) == 250) place.x = x;
  // Rows 18..28 are the message bar, whose text is in the same colour.
  for (int y = shot.height - 1; y >= 0; --y)
    if (shot.At(10, y) == 250 && (y < 18 || y > 28)) place.y = y;
  return place;
}

int ElementOfMarker(const ScreenShot& shot, int count) {
  // A missing ruler gives -1, which equals no element's coordinate, so the search falls through to
  // 0.
  MarkerPlace place = MarkerOnShot(shot);
  for (int k = 1; k <= count; ++k)
    if (place.x == ElementX(k) && place.y == ElementY(k)) return k;
  return 0;
}

bool StatusShows(const ScreenShot& shot, int x, const std::string& text) { return TextShownAt(shot, x, 10, text, 255); }

std::string StatusAt(const ScreenShot& shot, int x, int length) { return ReadTextAt(shot, x, 10, length, 255); }
