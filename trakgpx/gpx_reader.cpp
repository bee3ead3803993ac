#include "trakgpx/gpx_reader.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "trakgpx/token_bounds.h"

namespace {

// The elements that matter, each only in its place (ElementKind); anything
// else, and anything inside an element that does not matter, is kOther.
enum class Kind : uint8_t { kOther, kGpx, kMetadata, kTrack, kSegment, kTrackPoint, kWaypoint, kName, kDescription, kTime };

struct ElementRow {
  const char* name;
  Kind kind;
  Kind parent;  // the element it must stand in
};
constexpr ElementRow kElements[] = {
    {"metadata", Kind::kMetadata, Kind::kGpx},      {"trk", Kind::kTrack, Kind::kGpx},
    {"trkseg", Kind::kSegment, Kind::kTrack},       {"trkpt", Kind::kTrackPoint, Kind::kSegment},
    {"wpt", Kind::kWaypoint, Kind::kGpx},           {"name", Kind::kName, Kind::kTrack},
    {"name", Kind::kName, Kind::kWaypoint},         {"desc", Kind::kDescription, Kind::kTrack},
    {"time", Kind::kTime, Kind::kMetadata},         {"time", Kind::kTime, Kind::kGpx},
    {"time", Kind::kTime, Kind::kTrackPoint},
};

// Element and attribute names arrive as "NAMESPACE" + separator + "local
// name" (+ separator + "prefix" when the name has one), or as the local name
// alone when they have no namespace.
constexpr char kNamespaceSeparator = '\x01';
constexpr std::string_view kGpxNamespaces[] = {"http://www.topografix.com/GPX/1/1",
                                               "http://www.topografix.com/GPX/1/0"};

constexpr size_t kReadPieceBytes = 1 << 16;

// Expat keeps every element and attribute name it meets (as written, prefix
// and all) for the whole parse, and the names and namespace declarations of
// the elements now open; together they may take only so much. A name met
// counts with what keeping it costs beyond its bytes.
constexpr size_t kMostNameBytes = 1 << 20;
constexpr size_t kNameRecordBytes = 64;

// Names are looked up as they come, without a copy.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct OpenElement {
  Kind kind;
  size_t nameBytes;  // its name and namespace declarations
};

struct Reader {
  XML_Parser parser = nullptr;
  GpxRide* ride = nullptr;
  int wantedTrack = 1;
  std::vector<OpenElement> open;  // the elements now open, outermost first
  bool inWantedTrack = false;
  std::string* text = nullptr;    // where character data goes, if anywhere
  GpxWaypoint waypoint;           // the waypoint now open
  std::string fault;              // the first fault found by the handlers
  bool outOfMemory = false;       // a handler ran out of memory
  TokenScan tokens;               // the bytes fed so far, scanned for a token beyond kLongestToken
  // Element and attribute names met, namespace and prefix included.
  std::unordered_set<std::string, NameHash, std::equal_to<>> namesMet;
  size_t nameBytes = 0;           // what expat keeps of names: namesMet, and the open elements' own
  size_t declaredBytes = 0;       // the namespace declarations of the element about to start
};

void Fail(Reader* reader, const std::string& why) {
  if (reader->fault.empty())
    reader->fault = "line " + std::to_string(XML_GetCurrentLineNumber(reader->parser)) + ": " + why;
  XML_StopParser(reader->parser, XML_FALSE);
}

// The local part of a name: after its namespace, before its prefix.
std::string_view LocalPart(std::string_view name) {
  size_t separator = name.find(kNamespaceSeparator);
  if (separator == std::string_view::npos) return name;
  std::string_view local = name.substr(separator + 1);
  return local.substr(0, local.find(kNamespaceSeparator));
}

// The local name of a GPX element, or empty when it is in another namespace.
std::string_view GpxLocalName(std::string_view name) {
  size_t separator = name.find(kNamespaceSeparator);
  if (separator == std::string_view::npos) return name;
  std::string_view space = name.substr(0, separator);
  for (std::string_view gpx : kGpxNamespaces)
    if (space == gpx) return LocalPart(name);
  return {};
}

void MeetName(Reader* reader, std::string_view name) {
  if (reader->namesMet.find(name) != reader->namesMet.end()) return;
  reader->namesMet.emplace(name);
  reader->nameBytes += name.size() + kNameRecordBytes;
}

// A namespace declaration of the element about to start: expat keeps it
// while the element is open, and its attribute's name for the whole parse.
void StartNamespace(void* data, const XML_Char* prefix, const XML_Char* uri) {
  Reader* reader = static_cast<Reader*>(data);
  const std::string shortName = prefix != nullptr ? prefix : "";
  reader->declaredBytes += shortName.size() + (uri != nullptr ? std::strlen(uri) : 0);
  MeetName(reader, "xmlns:" + shortName);
}

Kind ElementKind(std::string_view localName, Kind parent, bool root) {
  if (root) return localName == "gpx" ? Kind::kGpx : Kind::kOther;
  for (const ElementRow& row : kElements)
    if (row.parent == parent && localName == row.name) return row.kind;
  return Kind::kOther;
}

// A coordinate attribute: a decimal number (XML white space around it and a
// leading '+' allowed) within -limit..limit.
bool ParseCoordinate(const char* text, double limit, double* value) {
  std::string_view view(text);
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!view.empty() && space(view.front())) view.remove_prefix(1);
  while (!view.empty() && space(view.back())) view.remove_suffix(1);
  if (!view.empty() && view.front() == '+') {
    view.remove_prefix(1);
    if (!view.empty() && view.front() == '-') return false;
  }
  const char* end = view.data() + view.size();
  auto [stop, error] = std::from_chars(view.data(), end, *value);
  return !view.empty() && error == std::errc() && stop == end && std::isfinite(*value) && *value >= -limit &&
         *value <= limit;
}

bool ParsePosition(const XML_Char** attributes, GpxPoint* point) {
  bool latitude = false, longitude = false;
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    std::string_view name = attributes[i];
    if (name == "lat") latitude = ParseCoordinate(attributes[i + 1], 90, &point->latitude);
    if (name == "lon") longitude = ParseCoordinate(attributes[i + 1], 180, &point->longitude);
  }
  return latitude && longitude;
}

// Where the text of a name, description or time element goes: nowhere when
// nobody asked for it.
std::string* TextTarget(Reader* reader, Kind kind, Kind parent) {
  GpxRide* ride = reader->ride;
  if (kind == Kind::kName && parent == Kind::kWaypoint) return &reader->waypoint.name;
  if (kind == Kind::kName && reader->inWantedTrack) return &ride->trackName;
  if (kind == Kind::kDescription && reader->inWantedTrack) return &ride->trackDescription;
  if (kind == Kind::kTime && parent == Kind::kTrackPoint)
    return reader->inWantedTrack && ride->firstPointTime.empty() ? &ride->firstPointTime : nullptr;
  if (kind == Kind::kTime) return ride->metadataTime.empty() ? &ride->metadataTime : nullptr;
  return nullptr;
}

void StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  Reader* reader = static_cast<Reader*>(data);
  if (reader->open.size() >= static_cast<size_t>(kDeepestNesting)) {
    Fail(reader, "elements nested deeper than " + std::to_string(kDeepestNesting));
    return;
  }
  const std::string_view fullName = name;
  const size_t nameBytes = fullName.size() + reader->declaredBytes;
  reader->declaredBytes = 0;
  reader->nameBytes += nameBytes;
  MeetName(reader, fullName);
  for (int i = 0; attributes[i] != nullptr; i += 2) MeetName(reader, attributes[i]);
  if (reader->nameBytes > kMostNameBytes) {
    Fail(reader, "more than 1 MB of element and attribute names, which no GPX file holds");
    return;
  }
  const bool root = reader->open.empty();
  const Kind parent = root ? Kind::kOther : reader->open.back().kind;
  const std::string_view localName = GpxLocalName(fullName);
  const Kind kind = parent == Kind::kOther && !root ? Kind::kOther : ElementKind(localName, parent, root);
  if (root && kind != Kind::kGpx) {
    std::string_view shown = LocalPart(fullName);
    Fail(reader, "not a GPX file (its root element is " + std::string(shown.substr(0, 64)) + ")");
    return;
  }
  reader->open.push_back({kind, nameBytes});

  GpxRide* ride = reader->ride;
  switch (kind) {
    case Kind::kTrack:
      ++ride->trackCount;
      reader->inWantedTrack = ride->trackCount == reader->wantedTrack;
      break;
    case Kind::kTrackPoint: {
      GpxPoint point;
      if (!ParsePosition(attributes, &point)) return Fail(reader, "a track point without a valid lat and lon");
      if (!reader->inWantedTrack) break;
      if (ride->points.size() >= kMostTrackPoints)
        return Fail(reader, "the track has more than " + std::to_string(kMostTrackPoints) + " points");
      ride->points.push_back(point);
      break;
    }
    case Kind::kWaypoint:
      reader->waypoint = GpxWaypoint{};
      if (!ParsePosition(attributes, &reader->waypoint.at)) return Fail(reader, "a waypoint without a valid lat and lon");
      break;
    case Kind::kName:
    case Kind::kDescription:
    case Kind::kTime:
      reader->text = TextTarget(reader, kind, parent);
      break;
    default:
      break;
  }
}

bool HasVisibleText(const std::string& text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return true;
  return false;
}

void EndElement(void* data, const XML_Char*) {
  Reader* reader = static_cast<Reader*>(data);
  if (reader->open.empty()) return;
  const Kind kind = reader->open.back().kind;
  reader->nameBytes -= reader->open.back().nameBytes;
  reader->open.pop_back();
  GpxRide* ride = reader->ride;
  switch (kind) {
    case Kind::kName:
    case Kind::kDescription:
    case Kind::kTime:
      reader->text = nullptr;
      break;
    case Kind::kTrack:
      reader->inWantedTrack = false;
      break;
    case Kind::kWaypoint:
      if (!HasVisibleText(reader->waypoint.name)) break;
      if (ride->waypoints.size() < kMostWaypoints)
        ride->waypoints.push_back(reader->waypoint);
      else
        ++ride->waypointsBeyondLimit;
      break;
    default:
      break;
  }
}

void CharacterData(void* data, const XML_Char* text, int length) {
  Reader* reader = static_cast<Reader*>(data);
  std::string* target = reader->text;
  if (target == nullptr || target->size() >= kLongestText) return;
  target->append(text, std::min(static_cast<size_t>(length), kLongestText - target->size()));
}

// A document that declares an entity is refused: GPX uses none, and this is
// what entity expansion attacks are made of.
void EntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*) {
  Fail(static_cast<Reader*>(data), "the document declares entities, which a GPX file has no use for");
}

// Expat is C: no exception may leave a handler. Each runs guarded; running
// out of memory stops the parser through expat's own way, and the parse
// reports it.
template <auto Handler>
struct Guarded;
template <typename... Args, void (*Handler)(void*, Args...)>
struct Guarded<Handler> {
  static void Call(void* data, Args... args) noexcept {
    try {
      Handler(data, args...);
    } catch (...) {
      Reader* reader = static_cast<Reader*>(data);
      reader->outOfMemory = true;
      XML_StopParser(reader->parser, XML_FALSE);
    }
  }
};

struct Parse;
void End(Parse* parse);

struct Parse {
  Reader reader;
  bool started = false;
  Parse() = default;
  Parse(const Parse&) = delete;
  Parse& operator=(const Parse&) = delete;
  // The parser is freed on every way out.
  ~Parse() { End(this); }
};

bool Begin(Parse* parse, int track, GpxRide* ride, std::string* whyNot) {
  *ride = GpxRide{};
  Reader& reader = parse->reader;
  reader.parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  if (reader.parser == nullptr) {
    *whyNot = "out of memory";
    return false;
  }
  reader.ride = ride;
  reader.wantedTrack = track;
  XML_SetUserData(reader.parser, &reader);
  XML_SetElementHandler(reader.parser, Guarded<StartElement>::Call, Guarded<EndElement>::Call);
  XML_SetNamespaceDeclHandler(reader.parser, Guarded<StartNamespace>::Call, nullptr);
  XML_SetReturnNSTriplet(reader.parser, XML_TRUE);
  XML_SetCharacterDataHandler(reader.parser, Guarded<CharacterData>::Call);
  XML_SetEntityDeclHandler(reader.parser, Guarded<EntityDeclaration>::Call);
  // No parameter entities and so no external DTD is ever read; expat never
  // fetches external entities itself, and no handler is set that would.
  XML_SetParamEntityParsing(reader.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  return true;
}

// Each piece is scanned before expat gets it, so a token beyond
// kLongestToken is refused before expat has to hold it.
std::string TooLongReason(const Reader& reader) {
  return "line " + std::to_string(reader.tokens.tokenLine) +
         ": a tag or text longer than 1 MB, which no GPX file holds";
}

// After a piece was parsed: false with the reason on a fault.
bool Parsed(const Reader& reader, XML_Status status, std::string* whyNot) {
  if (status == XML_STATUS_OK) return true;
  if (reader.outOfMemory) {
    *whyNot = "out of memory";
  } else if (!reader.fault.empty()) {
    *whyNot = reader.fault;
  } else {
    *whyNot = "not well-formed XML at line " + std::to_string(XML_GetCurrentLineNumber(reader.parser)) + ": " +
              XML_ErrorString(XML_GetErrorCode(reader.parser));
  }
  return false;
}

void End(Parse* parse) {
  if (parse->reader.parser != nullptr) XML_ParserFree(parse->reader.parser);
  parse->reader.parser = nullptr;
}

}  // namespace

bool ParseGpx(std::string_view text, int track, GpxRide* ride, std::string* whyNot) {
  Parse parse;
  if (!Begin(&parse, track, ride, whyNot)) return false;
  bool fine = true;
  do {
    size_t piece = std::min(text.size(), kReadPieceBytes);
    if (!ScanTokens(&parse.reader.tokens, text.data(), piece)) {
      *whyNot = TooLongReason(parse.reader);
      fine = false;
      break;
    }
    XML_Status status = XML_Parse(parse.reader.parser, text.data(), static_cast<int>(piece), piece == text.size());
    fine = Parsed(parse.reader, status, whyNot);
    text.remove_prefix(piece);
  } while (fine && !text.empty());
  End(&parse);
  return fine;
}

bool ReadGpxFile(const std::string& path, int track, GpxRide* ride, std::string* whyNot) {
  // Non-blocking, so a FIFO or a device cannot hang the reading; only a
  // regular file is read.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    std::string why = fd < 0                     ? std::strerror(errno)
                      : S_ISDIR(status.st_mode) ? std::strerror(EISDIR)
                                                : "not a regular file";
    if (fd >= 0) close(fd);
    *whyNot = "cannot read " + path + ": " + why;
    return false;
  }
  Parse parse;
  std::string reason;
  bool fine = Begin(&parse, track, ride, &reason);
  for (bool last = false; fine && !last;) {
    void* buffer = XML_GetBuffer(parse.reader.parser, static_cast<int>(kReadPieceBytes));
    if (buffer == nullptr) {
      reason = "out of memory";
      fine = false;
      break;
    }
    ssize_t got = read(fd, buffer, kReadPieceBytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::string("cannot be read: ") + std::strerror(errno);
      fine = false;
      break;
    }
    last = got == 0;
    if (!ScanTokens(&parse.reader.tokens, static_cast<const char*>(buffer), static_cast<size_t>(got))) {
      reason = TooLongReason(parse.reader);
      fine = false;
      break;
    }
    fine = Parsed(parse.reader, XML_ParseBuffer(parse.reader.parser, static_cast<int>(got), last), &reason);
  }
  End(&parse);
  close(fd);
  if (!fine) *whyNot = path + ": " + reason;
  return fine;
}
