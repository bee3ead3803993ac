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

#include "trakgpx/gpx_time.h"
#include "trakgpx/single_byte_encodings.h"
#include "trakgpx/token_bounds.h"

namespace {

// The elements that matter, each only in its place (ElementKind); anything
// else, and anything inside an element that does not matter, is kOther.
enum class Kind : uint8_t {
  kOther, kGpx, kMetadata, kTrack, kSegment, kTrackPoint, kRoute, kRoutePoint, kWaypoint, kName, kDescription, kTime
};

struct ElementRow {
  const char* name;
  Kind kind;
  Kind parent;  // the element it must stand in
};
constexpr ElementRow kElements[] = {
    {"metadata", Kind::kMetadata, Kind::kGpx},      {"trk", Kind::kTrack, Kind::kGpx},
    {"trkseg", Kind::kSegment, Kind::kTrack},       {"trkpt", Kind::kTrackPoint, Kind::kSegment},
    {"rte", Kind::kRoute, Kind::kGpx},              {"rtept", Kind::kRoutePoint, Kind::kRoute},
    {"wpt", Kind::kWaypoint, Kind::kGpx},           {"name", Kind::kName, Kind::kTrack},
    {"name", Kind::kName, Kind::kRoute},            {"name", Kind::kName, Kind::kWaypoint},
    {"desc", Kind::kDescription, Kind::kTrack},     {"desc", Kind::kDescription, Kind::kRoute},
    {"time", Kind::kTime, Kind::kMetadata},         {"time", Kind::kTime, Kind::kGpx},
    {"time", Kind::kTime, Kind::kTrackPoint},       {"time", Kind::kTime, Kind::kRoutePoint},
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

}  // namespace

// The state of one parse, which expat's handlers work on.
struct GpxParse {
  XML_Parser parser = nullptr;
  GpxRide* ride = nullptr;
  GpxSelection selection;
  std::vector<OpenElement> open;  // the elements now open, outermost first
  int openRide = 0;               // the number of the track or route now open (0: none)
  GpxRideTexts texts;             // its name and description so far
  GpxPoint point;                 // the track or route point now open
  std::string pointTime;          // its time, as written
  bool pointTimed = false;        // it has a time element
  std::string* text = nullptr;    // where character data goes, if anywhere
  GpxWaypoint waypoint;           // the waypoint now open
  std::string fault;              // the first fault found by the handlers
  bool outOfMemory = false;       // a handler ran out of memory
  TokenScan tokens;               // the bytes fed so far, scanned for a token beyond kLongestToken
  // Element and attribute names met, namespace and prefix included.
  std::unordered_set<std::string, NameHash, std::equal_to<>> namesMet;
  size_t nameBytes = 0;           // what expat keeps of names: namesMet, and the open elements' own
  size_t declaredBytes = 0;       // the namespace declarations of the element about to start
  GpxParse() = default;
  GpxParse(const GpxParse&) = delete;
  GpxParse& operator=(const GpxParse&) = delete;
  // The parser is freed on every way out.
  ~GpxParse() {
    if (parser != nullptr) XML_ParserFree(parser);
  }
};

namespace {

using Reader = GpxParse;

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
  if (kind == Kind::kName) return &reader->texts.name;
  if (kind == Kind::kDescription) return &reader->texts.description;
  if (kind == Kind::kTime && (parent == Kind::kTrackPoint || parent == Kind::kRoutePoint)) {
    if (reader->pointTimed) return nullptr;  // a second time of one point
    reader->pointTimed = true;
    return &reader->pointTime;
  }
  if (kind == Kind::kTime) return ride->metadataTime.empty() ? &ride->metadataTime : nullptr;
  return nullptr;
}

// Whether the point now ending belongs to the ride chosen.
bool TakesPoint(const Reader& reader, bool onRoute) {
  const GpxRide& ride = *reader.ride;
  const GpxSelection& selection = reader.selection;
  switch (selection.choice) {
    case RideChoice::kFirstWithPoints:
      if (onRoute) return ride.trackPoints == 0 && (ride.route.number == 0 || ride.route.number == reader.openRide);
      return ride.track.number == 0 || ride.track.number == reader.openRide;
    case RideChoice::kTrack:
      return !onRoute && reader.openRide == selection.number;
    case RideChoice::kAllTracks:
      return !onRoute;
    case RideChoice::kRoute:
      return onRoute && reader.openRide == selection.number;
  }
  return false;
}

// A track or route point has ended: it is handed over when it belongs to the ride.
void EndPoint(Reader* reader, bool onRoute) {
  GpxRide* ride = reader->ride;
  if (!TakesPoint(*reader, onRoute)) return;
  std::size_t& count = onRoute ? ride->routePoints : ride->trackPoints;
  if (count >= kMostTrackPoints)
    return Fail(reader, std::string(onRoute ? "the route" : "the track") + " has more than " +
                            std::to_string(kMostTrackPoints) + " points");
  GpxRideTexts& texts = onRoute ? ride->route : ride->track;
  if (texts.number == 0) texts.number = reader->openRide;
  if (reader->pointTimed && texts.firstPointTime.empty()) texts.firstPointTime = reader->pointTime;
  GpxRidePoint point{reader->point, kNoTime, onRoute};
  if (reader->pointTimed && !SecondsOfTime(reader->pointTime, &point.seconds)) point.seconds = kNoTime;
  ride->points.push_back(point);
  ++count;
}

// A track or route has ended: its texts are the ride's when its points are.
void EndRide(Reader* reader, bool route) {
  GpxRideTexts& texts = route ? reader->ride->route : reader->ride->track;
  if (texts.number == reader->openRide) {
    texts.name = std::move(reader->texts.name);
    texts.description = std::move(reader->texts.description);
  }
  reader->openRide = 0;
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
    case Kind::kRoute:
      reader->openRide = kind == Kind::kTrack ? ++ride->trackCount : ++ride->routeCount;
      reader->texts = GpxRideTexts{};
      break;
    case Kind::kTrackPoint:
    case Kind::kRoutePoint:
      reader->pointTime.clear();
      reader->pointTimed = false;
      if (!ParsePosition(attributes, &reader->point))
        return Fail(reader, kind == Kind::kTrackPoint ? "a track point without a valid lat and lon"
                                                      : "a route point without a valid lat and lon");
      break;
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
    case Kind::kTrackPoint:
    case Kind::kRoutePoint:
      EndPoint(reader, kind == Kind::kRoutePoint);
      break;
    case Kind::kTrack:
    case Kind::kRoute:
      EndRide(reader, kind == Kind::kRoute);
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

// An encoding expat does not know itself: a single-byte one of
// single_byte_encodings.h is read through its table, byte by byte; any
// other stays unknown, which expat reports.
int UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  const int* upperHalf = SingleByteUpperHalf(name);
  if (upperHalf == nullptr) return XML_STATUS_ERROR;
  for (int byte = 0; byte < 128; ++byte) {
    info->map[byte] = byte;
    info->map[128 + byte] = upperHalf[byte];
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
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

bool Begin(Reader* reader, const GpxSelection& selection, GpxRide* ride, std::string* whyNot) {
  *ride = GpxRide{};
  reader->parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  if (reader->parser == nullptr) {
    *whyNot = "out of memory";
    return false;
  }
  reader->ride = ride;
  reader->selection = selection;
  XML_SetUserData(reader->parser, reader);
  XML_SetElementHandler(reader->parser, Guarded<StartElement>::Call, Guarded<EndElement>::Call);
  XML_SetNamespaceDeclHandler(reader->parser, Guarded<StartNamespace>::Call, nullptr);
  XML_SetReturnNSTriplet(reader->parser, XML_TRUE);
  XML_SetCharacterDataHandler(reader->parser, Guarded<CharacterData>::Call);
  XML_SetEntityDeclHandler(reader->parser, Guarded<EntityDeclaration>::Call);
  XML_SetUnknownEncodingHandler(reader->parser, UnknownEncoding, nullptr);
  // No parameter entities and so no external DTD is ever read; expat never
  // fetches external entities itself, and no handler is set that would.
  XML_SetParamEntityParsing(reader->parser, XML_PARAM_ENTITY_PARSING_NEVER);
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

// The next piece of the file into expat; false with the reason on a fault.
bool ParsePiece(GpxFile* file, bool* ended, std::string* whyNot) {
  Reader& reader = *file->parse;
  for (;;) {
    void* buffer = XML_GetBuffer(reader.parser, static_cast<int>(kReadPieceBytes));
    if (buffer == nullptr) {
      *whyNot = "out of memory";
      return false;
    }
    ssize_t got = read(file->descriptor, buffer, kReadPieceBytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *whyNot = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    *ended = got == 0;
    if (!ScanTokens(&reader.tokens, static_cast<const char*>(buffer), static_cast<size_t>(got))) {
      *whyNot = TooLongReason(reader);
      return false;
    }
    return Parsed(reader, XML_ParseBuffer(reader.parser, static_cast<int>(got), *ended), whyNot);
  }
}

}  // namespace

GpxFile::GpxFile() = default;

GpxFile::~GpxFile() {
  parse.reset();
  if (descriptor >= 0) close(descriptor);
}

bool OpenGpxFile(const std::string& path, const GpxSelection& selection, GpxRide* ride, GpxFile* file,
                 std::string* whyNot) {
  // Non-blocking, so a FIFO or a device cannot hang the reading; only a
  // regular file is read.
  file->path = path;
  file->descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  if (file->descriptor < 0 || fstat(file->descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    std::string why = file->descriptor < 0       ? std::strerror(errno)
                      : S_ISDIR(status.st_mode) ? std::strerror(EISDIR)
                                                : "not a regular file";
    *whyNot = "cannot read " + path + ": " + why;
    return false;
  }
  file->parse = std::make_unique<GpxParse>();
  std::string reason;
  if (Begin(file->parse.get(), selection, ride, &reason)) return true;
  *whyNot = path + ": " + reason;
  return false;
}

bool ReadGpxPiece(GpxFile* file, bool* ended, std::string* whyNot) {
  std::string reason;
  if (ParsePiece(file, ended, &reason)) return true;
  *whyNot = file->path + ": " + reason;
  return false;
}

bool ParseGpx(std::string_view text, const GpxSelection& selection, GpxRide* ride, std::string* whyNot) {
  GpxParse parse;
  if (!Begin(&parse, selection, ride, whyNot)) return false;
  bool fine = true;
  do {
    size_t piece = std::min(text.size(), kReadPieceBytes);
    if (!ScanTokens(&parse.tokens, text.data(), piece)) {
      *whyNot = TooLongReason(parse);
      fine = false;
      break;
    }
    XML_Status status = XML_Parse(parse.parser, text.data(), static_cast<int>(piece), piece == text.size());
    fine = Parsed(parse, status, whyNot);
    text.remove_prefix(piece);
  } while (fine && !text.empty());
  return fine;
}

bool ReadGpxFile(const std::string& path, const GpxSelection& selection, GpxRide* ride, std::string* whyNot) {
  GpxFile file;
  if (!OpenGpxFile(path, selection, ride, &file, whyNot)) return false;
  for (bool ended = false; !ended;)
    if (!ReadGpxPiece(&file, &ended, whyNot)) return false;
  return true;
}
