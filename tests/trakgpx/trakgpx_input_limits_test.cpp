// What trakgpx takes of a GPX file is bounded whatever the file holds, and
// what passes a bound is refused with one line. A token of up to 1 MB
// (1,048,576 bytes) of every kind, '>' and quotes inside it or not, is taken
// and one a byte longer refused: a comment, an attribute value, a CDATA
// section, a processing instruction, the document type declaration with its
// internal subset, a text, and a comment of a UTF-16 document. The names
// expat keeps are bounded too: distinct element and attribute names, and
// the names and namespace declarations of the open elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/trakgpx/gpx_fixtures.h"

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\"?>\n";
const std::string kGpxOpen = "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
// A dated ride inside the test picture (GEO.EXE), and the end of the document.
const std::string kTime = "<time>2024-05-01T08:00:00Z</time>";
const std::string kSegmentAndEnd = "<trkseg><trkpt lat=\"48.5\" lon=\"17.5\">" + kTime +
                                   "</trkpt><trkpt lat=\"48.6\" lon=\"17.6\"/></trkseg></trk>\n</gpx>\n";
const std::string kRideAndEnd = "<trk>" + kSegmentAndEnd;

// The pattern repeated and cut to `bytes` bytes.
std::string Filler(size_t bytes, const std::string& pattern) {
  std::string filler;
  while (filler.size() < bytes) filler += pattern;
  filler.resize(bytes);
  return filler;
}

// The token made `bytes` long: its start, filler, its end.
std::string Token(size_t bytes, const std::string& start, const std::string& pattern, const std::string& end) {
  return start + Filler(bytes - start.size() - end.size(), pattern) + end;
}

std::string LongComment(size_t bytes) {
  return kDeclaration + kGpxOpen + Token(bytes, "<!--", "a > b ' \" < ] ? ", "-->") + "\n" + kRideAndEnd;
}

std::string LongAttributeValue(size_t bytes) {
  return kDeclaration + kGpxOpen + "<trk><trkseg>" +
         Token(bytes, "<trkpt lat=\"48.5\" lon=\"17.5\" note=\"", "a > b ' c ", "\">") + kTime +
         "</trkpt><trkpt lat=\"48.6\" lon=\"17.6\"/></trkseg></trk>\n</gpx>\n";
}

std::string LongCData(size_t bytes) {
  return kDeclaration + kGpxOpen + "<trk><desc>" + Token(bytes, "<![CDATA[", "a > b ]] c < ' \" ", "]]>") +
         "</desc>" + kSegmentAndEnd;
}

std::string LongProcessingInstruction(size_t bytes) {
  return kDeclaration + kGpxOpen + Token(bytes, "<?trak ", "a > b ? c < ' \" ", "?>") + "\n" + kRideAndEnd;
}

// Quotes, brackets and '>' in the system id, in a literal of a declaration,
// in a comment and in a processing instruction of the internal subset; then
// comments and spaces up to the length.
std::string LongDoctype(size_t bytes) {
  const std::string start = "<!DOCTYPE gpx SYSTEM \"x]>'.dtd\" [\n<!ATTLIST gpx creator CDATA \"a]>'b\">\n"
                            "<?trak ] ' \" > ?>\n";
  const std::string comment = "<!-- ] > ' \" [ -->\n";
  std::string subset = Filler((bytes - start.size() - 2) / comment.size() * comment.size(), comment);
  return kDeclaration + Token(bytes, start + subset, " ", "]>") + "\n" + kGpxOpen + kRideAndEnd;
}

std::string LongText(size_t bytes) {
  return kDeclaration + kGpxOpen + "<trk><name>" + Filler(bytes, "a > b ' \" ") + "</name>" + kSegmentAndEnd;
}

// UTF-16, big-endian and without a byte order mark: two bytes a character.
std::string Utf16LongComment(size_t bytes) {
  const std::string ascii = kGpxOpen + Token(bytes / 2, "<!--", "a > b ' \" < ] ? ", "-->") + "\n" + kRideAndEnd;
  std::string wide;
  for (char c : ascii) wide += std::string{'\0', c};
  return wide;
}

struct TokenCase {
  const char* name;
  std::string (*document)(size_t tokenBytes);
  size_t refusedBytes;  // the shortest token refused
  std::string message;  // the line on standard error then
};

void PrintTo(const TokenCase& c, std::ostream* out) { *out << c.name; }

const TokenCase kTokens[] = {
    {"comment", LongComment, 1048577,
     "trakgpx: ride.gpx: line 3: a tag or text longer than 1 MB, which no GPX file holds\n"},
    {"attribute_value", LongAttributeValue, 1048577,
     "trakgpx: ride.gpx: line 3: a tag or text longer than 1 MB, which no GPX file holds\n"},
    {"cdata_section", LongCData, 1048577,
     "trakgpx: ride.gpx: line 3: a tag or text longer than 1 MB, which no GPX file holds\n"},
    {"processing_instruction", LongProcessingInstruction, 1048577,
     "trakgpx: ride.gpx: line 3: a tag or text longer than 1 MB, which no GPX file holds\n"},
    {"doctype_with_internal_subset", LongDoctype, 1048577,
     "trakgpx: ride.gpx: line 2: a tag or text longer than 1 MB, which no GPX file holds\n"},
    {"text", LongText, 1048577,
     "trakgpx: ride.gpx: line 3: a tag or text longer than 1 MB, which no GPX file holds\n"},
    {"utf16_comment", Utf16LongComment, 1048578,
     "trakgpx: ride.gpx: line 2: a tag or text longer than 1 MB, which no GPX file holds\n"},
};

class TrakgpxTokenLimit : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TrakgpxTokenLimit, TakesOneMegabyteAndRefusesMore) {
  const TokenCase& c = GetParam();
  {
    GpxFolder folder;
    WriteText(folder.path / "ride.gpx", c.document(1048576));
    ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "OUT.TRP"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.substr(0, 53), "trakgpx: OUT.TRP written over GEO.EXE: 2 track points");
  }
  {
    GpxFolder folder;
    WriteText(folder.path / "ride.gpx", c.document(c.refusedBytes));
    ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "OUT.TRP"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "OUT.TRP")) << "no trip";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrakgpxTokenLimit, ::testing::ValuesIn(kTokens),
                         [](const auto& info) { return std::string(info.param.name); });

// count elements on line 3, the k-th named name(k) with attributes(k);
// nested or one after the other.
std::string Elements(int count, bool nested, std::string (*name)(int k), std::string (*attributes)(int k)) {
  std::string starts, ends;
  for (int k = 0; k < count; ++k) {
    const std::string start = "<" + name(k) + attributes(k) + ">", end = "</" + name(k) + ">";
    if (nested) {
      starts += start;
      ends = end + ends;
    } else {
      starts += start + end;
    }
  }
  return kDeclaration + kGpxOpen + "<extensions>" + starts + ends + "</extensions>\n" + kRideAndEnd;
}

// 100,000 bytes of a name or a namespace.
const std::string kLong(100000, 'n');
std::string DistinctName(int k) { return "e" + std::to_string(k) + kLong; }
std::string SameName(int) { return "e" + kLong; }
std::string ShortName(int) { return "e"; }
std::string NoAttributes(int) { return ""; }
std::string DistinctAttributeName(int k) { return " a" + std::to_string(k) + kLong + "=\"1\""; }
std::string SameAttributeName(int) { return " a" + kLong + "=\"1\""; }
// One local name and namespace, but a prefix of its own each time, which
// makes another name as written.
std::string PrefixedName(int k) { return "p" + std::to_string(k) + ":" + kLong; }
std::string PrefixDeclaration(int k) { return " xmlns:p" + std::to_string(k) + "=\"http://example.com/x\""; }
std::string LongNamespace(int) { return " xmlns:p=\"http://example.com/" + kLong + "\""; }

struct NamesCase {
  const char* name;
  std::string document;
  bool taken;
};

void PrintTo(const NamesCase& c, std::ostream* out) { *out << c.name; }

const NamesCase kNames[] = {
    {"eleven_distinct_element_names", Elements(11, false, DistinctName, NoAttributes), false},
    {"one_element_name_forty_times", Elements(40, false, SameName, NoAttributes), true},
    {"eleven_distinct_attribute_names", Elements(11, false, ShortName, DistinctAttributeName), false},
    {"one_local_name_under_eleven_prefixes", Elements(11, false, PrefixedName, PrefixDeclaration), false},
    {"one_attribute_name_forty_times", Elements(40, false, ShortName, SameAttributeName), true},
    {"one_long_name_open_eleven_times", Elements(11, true, SameName, NoAttributes), false},
    {"one_long_name_open_nine_times", Elements(9, true, SameName, NoAttributes), true},
    {"eleven_open_namespace_declarations", Elements(11, true, ShortName, LongNamespace), false},
    {"forty_namespace_declarations_one_after_another", Elements(40, false, ShortName, LongNamespace), true},
};

class TrakgpxNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(TrakgpxNames, TakeOneMegabyteAtMost) {
  const NamesCase& c = GetParam();
  GpxFolder folder;
  WriteText(folder.path / "ride.gpx", c.document);
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "OUT.TRP"});
  if (c.taken) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 53), "trakgpx: OUT.TRP written over GEO.EXE: 2 track points");
  } else {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "trakgpx: ride.gpx: line 3: more than 1 MB of element and attribute names, which no GPX file holds\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "OUT.TRP")) << "no trip";
  }
}

INSTANTIATE_TEST_SUITE_P(Names, TrakgpxNames, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
