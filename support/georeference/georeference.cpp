/*
 * Turns a picture's place on Earth and on the screen into one line of text, and reads such a line
 * back with its values checked. Reading narrows step by step: the start of the file, the line with
 * the prefix, its key=value fields, then the numbers. A step that fails returns false and leaves
 * its reason in whyNot, which ReadGeoreference wraps in a message with the path. Results are built
 * in a local and copied out last, so a refused line leaves the caller's Georeference unchanged.
 */
#include "support/georeference/georeference.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/screen.h"  // kScreenWidth, kScreenHeight

namespace {

// The line stands among the first lines of the program's script block.
constexpr std::string_view kLinePrefix = "# TRAK georeference: ";

struct ProjectionName {
  MapProjection projection;
  const char* name;
};
// Writing and parsing share this table: a projection without a row would be written under the
// first row's name.
constexpr ProjectionName kProjectionNames[] = {
    {MapProjection::kWebMercator, "web-mercator"},
    {MapProjection::kPlateCarree, "plate-carree"},
};

// Strips blanks only, not tabs. The result points into the caller's text and lives no longer than
// that text.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A decimal number, all of the text (a leading '+' allowed), finite.
bool ParseNumber(std::string_view text, double* value) {
  text = Trimmed(text);
  // from_chars takes no leading '+', so it is removed here; the second test refuses "+-5", which
  // would otherwise read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  const char* end = text.data() + text.size();
  // The fixed format leaves an exponent unread, so "1e5" stops at the 'e' and fails the stop ==
  // end test. "inf" and "nan" do parse, hence the isfinite test.
  auto [stop, error] = std::from_chars(text.data(), end, *value, std::chars_format::fixed);
  return error == std::errc() && stop == end && std::isfinite(*value);
}

bool ParseWholeNumber(std::string_view text, int* value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  // "12x" stops early and a number too large for int sets error; both are refused. A minus sign is
  // accepted, so ranges are left to the caller.
  return !text.empty() && error == std::errc() && stop == end;
}

// "AxB" or "A,B" as two whole numbers.
bool ParsePair(std::string_view text, char separator, int* first, int* second) {
  // Cuts at the first separator: "1x2x3" gives "1" and "2x3", and the second is refused. *first
  // may be written even when the pair fails.
  size_t at = text.find(separator);
  return at != std::string_view::npos && ParseWholeNumber(text.substr(0, at), first) &&
         ParseWholeNumber(text.substr(at + 1), second);
}

std::string NumberText(double value) {
  char text[64];
  // Without a precision, to_chars writes the shortest digits that read back to the same double. A
  // value whose plain notation needs more than 64 characters, such as 1e-70, becomes "0".
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return error == std::errc() ? std::string(text, end) : "0";
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  // Empty parts are kept: "1,2,3," gives four parts, the last one empty, and an empty text gives
  // one empty part.
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

const char* ProjectionText(MapProjection projection) {
  for (const ProjectionName& row : kProjectionNames)
    if (row.projection == projection) return row.name;
  return kProjectionNames[0].name;
}

// Fields may come in any order, unknown keys are skipped, and the last of a repeated key counts.
// The bounds stay text until the loop ends, because their latitude limit depends on the
// projection, which may follow them.
bool ParseLine(std::string_view fields, Georeference* georeference, std::string* whyNot) {
  Georeference read;
  std::string_view bounds;
  bool haveProjection = false, havePicture = false, haveOffset = false, haveSize = false;
  for (std::string_view field : Split(fields, ' ')) {
    size_t equals = field.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = field.substr(0, equals);
    std::string_view value = field.substr(equals + 1);
    if (key == "bounds") {
      bounds = value;
    } else if (key == "projection") {
      if (!ParseProjection(value, &read.projection, whyNot)) return false;
      haveProjection = true;
    } else if (key == "picture") {
      havePicture = ParsePair(value, 'x', &read.pictureWidth, &read.pictureHeight);
    } else if (key == "offset") {
      haveOffset = ParsePair(value, ',', &read.left, &read.top);
    } else if (key == "size") {
      haveSize = ParsePair(value, 'x', &read.width, &read.height);
    }
  }
  // A pair that does not parse counts as lacking, so "size=10" ends here too.
  if (bounds.empty() || !haveProjection || !havePicture || !haveOffset || !haveSize) {
    *whyNot = "it lacks bounds, projection, picture, offset or size";
    return false;
  }
  if (!ParseBounds(bounds, read.projection, &read.bounds, whyNot)) return false;
  // The sizes are compared with the room left rather than added to the offset, so large numbers
  // cannot overflow. With left 112 on a screen 1024 wide, a width up to 912 fits. The test for a
  // negative offset must stay ahead of the subtraction.
  if (read.pictureWidth < 1 || read.pictureHeight < 1 || read.left < 0 || read.top < 0 || read.width < 1 ||
      read.height < 1 || read.width > kScreenWidth - read.left || read.height > kScreenHeight - read.top) {
    *whyNot = "its picture, offset or size do not fit the screen";
    return false;
  }
  *georeference = read;
  return true;
}

}  // namespace

bool ParseProjection(std::string_view text, MapProjection* projection, std::string* whyNot) {
  for (const ProjectionName& row : kProjectionNames) {
    if (text == row.name) {
      *projection = row.projection;
      return true;
    }
  }
  *whyNot = "unknown projection " + std::string(text) + " (web-mercator or plate-carree)";
  return false;
}

bool ParseBounds(std::string_view text, MapProjection projection, GeoBounds* bounds, std::string* whyNot) {
  std::vector<std::string_view> parts = Split(text, ',');
  double values[4];
  bool numbers = parts.size() == 4;
  // Stops at the first bad number; the values after it stay unset, and the return below keeps them
  // from being used.
  for (size_t i = 0; numbers && i < 4; ++i) numbers = ParseNumber(parts[i], &values[i]);
  if (!numbers) {
    *whyNot = "bounds must be SOUTH,WEST,NORTH,EAST in decimal degrees, not " + std::string(text);
    return false;
  }
  GeoBounds read{values[0], values[1], values[2], values[3]};
  const bool mercator = projection == MapProjection::kWebMercator;
  // The test uses the full constant, while the message shows it shortened to 85.0511.
  const double latitudeLimit = mercator ? kWebMercatorLimit : 90.0;
  // Equal edges are refused as well, so an accepted picture has a height and a width above zero
  // degrees.
  if (!(read.south < read.north)) {
    *whyNot = "the south bound must lie below the north bound";
  } else if (!(read.west < read.east)) {
    *whyNot = "the west bound must lie west of the east bound (a picture across the 180th meridian cannot be placed)";
  } else if (read.south < -latitudeLimit || read.north > latitudeLimit) {
    *whyNot = mercator ? "latitudes must lie within -85.0511..85.0511 in the web-mercator projection"
                       : "latitudes must lie within -90..90";
  } else if (read.west < -180 || read.east > 180) {
    *whyNot = "longitudes must lie within -180..180";
  } else {
    *bounds = read;
    return true;
  }
  return false;
}

// Nothing is checked here: the caller must pass values ParseLine would accept. The keys and the
// single blanks between fields must match what ParseLine splits and compares.
std::string GeoreferenceLine(const Georeference& g) {
  const GeoBounds& b = g.bounds;
  return std::string(kLinePrefix) + "bounds=" + NumberText(b.south) + "," + NumberText(b.west) + "," +
         NumberText(b.north) + "," + NumberText(b.east) + " projection=" + ProjectionText(g.projection) +
         " picture=" + std::to_string(g.pictureWidth) + "x" + std::to_string(g.pictureHeight) +
         " offset=" + std::to_string(g.left) + "," + std::to_string(g.top) + " size=" + std::to_string(g.width) +
         "x" + std::to_string(g.height) + "\n";
}

bool FindGeoreference(std::string_view block, Georeference* georeference, bool* found, std::string* whyNot) {
  *found = false;
  while (!block.empty()) {
    size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    // A last line without a newline is still looked at, after which the block is empty and the
    // loop ends.
    block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
    // The prefix must start the line, and the first line that has it decides; later ones are not
    // read. *found is set before parsing, so damage can be told from absence.
    if (line.substr(0, kLinePrefix.size()) != kLinePrefix) continue;
    *found = true;
    return ParseLine(line.substr(kLinePrefix.size()), georeference, whyNot);
  }
  return true;
}

bool ReadGeoreference(const std::string& path, Georeference* georeference, std::string* whyNot) {
  // Non-blocking, so a FIFO or a device given as the picture cannot hang the
  // reading; only a regular file is read.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *whyNot = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Zeroed so that the S_ISDIR test below sees a defined mode even when fstat fails.
  struct stat status {};
  std::string block(kScriptBlockBytes, '\0');
  size_t length = 0;
  bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  int readError = 0;
  // One read may return less than was asked for, so it goes on until the block is full or the file
  // ends. The error is saved at once because close may change errno.
  while (regular && length < block.size()) {
    ssize_t got = read(fd, &block[length], block.size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) readError = errno;
    if (got <= 0) break;
    length += static_cast<size_t>(got);
  }
  close(fd);
  block.resize(length);
  if (!regular || readError != 0) {
    std::string why = readError != 0 ? std::strerror(readError)
                      : S_ISDIR(status.st_mode) ? std::strerror(EISDIR)
                                                : "not a regular file";
    *whyNot = "cannot read " + path + ": " + why;
    return false;
  }
  // Without the cast, byte 255 would compare as -1 where char is signed.
  if (block.size() < 3 || static_cast<unsigned char>(block[2]) != 255) {
    *whyNot = path + " is not a background program (its third byte is not 255)";
    return false;
  }
  bool found = false;
  std::string damage;
  if (!FindGeoreference(block, georeference, &found, &damage)) {
    *whyNot = path + " has a damaged georeference line: " + damage;
    return false;
  }
  if (!found) {
    *whyNot = path + " has no bounds: make it with trakpic PICTURE " + path + " --bounds SOUTH,WEST,NORTH,EAST";
    return false;
  }
  return true;
}
