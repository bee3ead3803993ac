/*
 * Pins down the trip file byte by byte, then what the reader makes of whole, damaged and missing
 * files, and how the writer replaces a file. Tests write a document made by MakeTrip, compare the
 * bytes or patch them, and read them into a scribbled document, so that a field the reader leaves
 * alone shows up. The reader goes on to the track only if the background program named in the
 * header is in the current folder, which is why the fixture puts MAPA.EXE there. The last tests
 * fork and give up root to meet real permission errors.
 */
#include "support/trip/trip_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "tests/support/trip_fixtures.h"

namespace {

std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

class TripFileTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    // The third byte, 255, is what makes this a background program. Without such a file the reader
    // would stop after the header and the tests of track and notes would see nothing read.
    WriteBytes("MAPA.EXE", "# \xFF picture program");
  }

  // Writes the trip as TRASA.TRP and returns the file's bytes.
  std::string Written(const TripDocument& trip) {
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so cannot
    // stand in a function that returns a string.
    EXPECT_TRUE(WriteTripFile(trip, "TRASA.TRP"));
    return FileBytes("TRASA.TRP");
  }
};

// A document full of values no file gives, to see what the reader replaces.
TripDocument Scribbled() {
  TripDocument trip = MakeTrip(30, 5);
  // A file's first element is the all-zero origin, so these nines can survive only if the reader
  // does not set element 1.
  trip.track[1] = TrackSegment{9, 9, 9, 9, 9};
  trip.fileName = "VYBRANY.TRP";
  return trip;
}

// --- The layout, byte by byte. ---

// The notice every trip file starts with, after its length byte.
const std::string kSignature =
    "TRAK trip file: a cycling route, its notes and its details over a background picture. Made by TRAKO.";

TEST_F(TripFileTest, EmptyTripIsHeaderFillerAndOriginElement) {
  std::string bytes = Written(MakeTrip(1, 0));
  // 364 bytes of header, 5 of filler and one element of 9 make 378.
  ASSERT_EQ(bytes.size(), 378u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 100);
  EXPECT_EQ(bytes.substr(1, 100), kSignature);
  // The explicit length is needed: a plain literal would end at its first zero byte.
  EXPECT_EQ(bytes.substr(101, 8), std::string("\x01\0\0\0\0\0\0\0", 8));  // 1 element, 0 notes
  EXPECT_EQ(bytes.substr(364, 14), Zeros(14));                               // filler + origin element
}

TEST_F(TripFileTest, NotesStartAtTheNextMultipleOfSixty) {
  // The track ends at 369 + 9 * segments, and the notes begin at the next multiple of 60. One
  // segment ends at 378, so its note stands at 420 and the file ends at 480. Nineteen end at
  // exactly 540, so no gap follows. Twenty end at 549 and push the notes to 600. Without notes the
  // file stops at the track's end, and notesAt is not used.
  struct Case {
    int segments, notes;
    std::size_t notesAt, size;
  } cases[] = {
      {1, 1, 420, 480},  {19, 0, 0, 540},  {19, 2, 540, 660},        {20, 1, 600, 660},
      {20, 0, 0, 549},   {2, 0, 0, 387},   {5000, 50, 45420, 48420}, {5000, 0, 0, 45369},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("segments " + std::to_string(c.segments) + ", notes " + std::to_string(c.notes));
    TripDocument trip = MakeTrip(c.segments, c.notes);
    std::string bytes = Written(trip);
    // Fatal, since the substr calls below throw when they start beyond the end of a shorter file.
    ASSERT_EQ(bytes.size(), c.size);
    // Both counts as 32 bits with the upper bytes zero.
    std::string counts = {static_cast<char>(c.segments & 0xFF), static_cast<char>(c.segments >> 8), 0, 0,
                          static_cast<char>(c.notes), 0, 0, 0};
    EXPECT_EQ(bytes.substr(101, 8), counts);
    EXPECT_EQ(bytes.substr(364, 5), Zeros(5));
    // Elements and notes are numbered from 1 in the document, so element i lies at 369 + 9 * (i -
    // 1).
    for (int i = 1; i <= c.segments; ++i)
      ASSERT_EQ(bytes.substr(369 + 9 * (i - 1), 9), SegmentBytes(trip.track[i])) << "element " << i;
    if (c.notes == 0) continue;
    const std::size_t trackEnd = 369 + 9 * c.segments;
    // The gap between track and notes must be zeros; for 20 segments it is the 51 bytes from 549
    // to 600.
    EXPECT_EQ(bytes.substr(trackEnd, c.notesAt - trackEnd), Zeros(c.notesAt - trackEnd));
    for (int i = 1; i <= c.notes; ++i)
      ASSERT_EQ(bytes.substr(c.notesAt + 60 * (i - 1), 60), NoteBytes(trip.notes[i])) << "note " << i;
  }
}

TEST_F(TripFileTest, HeaderFieldsStandAtTheirOffsets) {
  TripDocument trip = MakeTrip(1, 0);
  trip.creationStamp = TripStamp{2024, 3, 17, 9, 41, 0};
  trip.tripDate = TripDate{2023, 7, 1};
  trip.distanceKm = 1234;
  trip.description = "Okolo Bratislavy";
  trip.text = std::string(199, 't') + "!";
  trip.backgroundName = "ABCDEFGH.EXE";
  std::string bytes = Written(trip);
  // Six 16-bit values, low byte first: 2024 is 0x07E8 and so E8 07, and minute 41 is 29 00.
  EXPECT_EQ(bytes.substr(109, 12), std::string("\xE8\x07\x03\0\x11\0\x09\0\x29\0\0\0", 12));
  EXPECT_EQ(bytes.substr(121, 6), std::string("\xE7\x07\x07\0\x01\0", 6));
  EXPECT_EQ(bytes.substr(127, 2), "\xD2\x04");
  // Each text is a length byte followed by its whole field: 16 characters and 4 zeros fill the 20
  // places of the description.
  EXPECT_EQ(bytes.substr(129, 21), "\x10Okolo Bratislavy" + Zeros(4));
  EXPECT_EQ(bytes.substr(150, 201), "\xC8" + std::string(199, 't') + "!");
  // The literal is split because A to F are hex digits and would be taken into the escape before
  // them.
  EXPECT_EQ(bytes.substr(351, 13), "\x0C" "ABCDEFGH.EXE");
  EXPECT_EQ(bytes.substr(364, 14), Zeros(14));
}

TEST_F(TripFileTest, SignedValuesAreTwosComplementLittleEndian) {
  TripDocument trip = MakeTrip(2, 1);
  // The four 16-bit fields take a negative number, the lowest possible value and two with
  // different low and high bytes: 1023 is 0x03FF, stored as FF 03, and -32768 is stored as 00 80.
  // The last field is a single unsigned byte.
  trip.track[2] = TrackSegment{-1, 1023, -32768, 767, 255};
  trip.notes[1].x = -5;
  trip.notes[1].y = 700;
  trip.notes[1].colour = 58;
  trip.notes[1].text = "Ahoj\rsvet";
  trip.notes[1].anchor = -2;
  std::string bytes = Written(trip);
  ASSERT_EQ(bytes.size(), 480u);
  EXPECT_EQ(bytes.substr(378, 9), std::string("\xFF\xFF\xFF\x03\x00\x80\xFF\x02\xFF", 9));
  // A note is x and y in 2 bytes each, the colour, the text's length, 50 bytes of text and a
  // 4-byte anchor, 60 in all. The 9 characters here leave 41 zeros before the anchor, where -2 is
  // FE FF FF FF.
  EXPECT_EQ(bytes.substr(420, 60), std::string("\xFB\xFF\xBC\x02\x3A\x09" "Ahoj\rsvet", 15) + Zeros(41) +
                                       "\xFE\xFF\xFF\xFF");
}

// --- Reading back. ---

TEST_F(TripFileTest, WriteThenReadGivesTheSameDocument) {
  // The smallest and largest trips, with a track that ends right at a multiple of 60 (19) and one
  // that does not (20).
  struct Case {
    int segments, notes;
  } cases[] = {{1, 0}, {1, 1}, {19, 2}, {20, 1}, {5000, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("segments " + std::to_string(c.segments) + ", notes " + std::to_string(c.notes));
    TripDocument trip = MakeTrip(c.segments, c.notes);
    trip.description = std::string(20, 'd');
    trip.text = std::string(200, 'x');
    trip.notes[1].text = std::string(50, 'n');
    trip.notes[1].anchor = 7000;  // beyond the track: kept, though never drawn
    ASSERT_TRUE(WriteTripFile(trip, "TRASA.TRP"));

    TripDocument read = Scribbled();
    // The file does not hold its own name, so it is copied over to let the whole documents be
    // compared.
    read.fileName = trip.fileName;
    // Beyond the counts the reader leaves the document as it was.
    for (int i = c.segments + 1; i <= kMaxSegments; ++i) trip.track[i] = read.track[i];
    // Done after the writing, so the file is not affected. With no notes this also replaces the
    // changes made to note 1 above, which were never written.
    for (int i = c.notes + 1; i <= kMaxNotes; ++i) trip.notes[i] = read.notes[i];
    ReadTripFile(read, "TRASA.TRP");
    EXPECT_TRUE(read == trip);
  }
}

TEST_F(TripFileTest, ReadingLeavesTheFileNameAlone) {
  ASSERT_TRUE(WriteTripFile(MakeTrip(3, 1), "TRASA.TRP"));
  TripDocument read = Scribbled();
  ReadTripFile(read, "TRASA.TRP");
  EXPECT_EQ(read.fileName, "VYBRANY.TRP");
}

TEST_F(TripFileTest, TwelveCharacterBackgroundNameSurvives) {
  WriteBytes("ABCDEFGH.EXE", "# \xFF");
  TripDocument trip = MakeTrip(20, 2);
  trip.backgroundName = "ABCDEFGH.EXE";
  std::string bytes = Written(trip);
  // The longest name fills its field to the last byte; the five zeros after it show that it does
  // not run into the filler.
  EXPECT_EQ(bytes.substr(351, 18), "\x0C" "ABCDEFGH.EXE" + Zeros(5));
  TripDocument read = Scribbled();
  ReadTripFile(read, "TRASA.TRP");
  EXPECT_EQ(read.backgroundName, "ABCDEFGH.EXE");
  EXPECT_EQ(read.track[1], TrackSegment{});
  EXPECT_EQ(read.track[20], trip.track[20]);
  EXPECT_EQ(read.notes[2], trip.notes[2]);
}

TEST_F(TripFileTest, TextsLongerThanTheirFieldsAreCut) {
  TripDocument trip = MakeTrip(1, 1);
  trip.description = std::string(30, 'd');
  // The document's fields cut the text as it is assigned, so the writer never sees more than a
  // field holds. The sizes are checked before writing to show this.
  trip.text = std::string(300, 'x');
  trip.backgroundName = "DLHEMENOPROGRAMU.EXE";
  trip.notes[1].text = std::string(80, 'n');
  EXPECT_EQ(trip.description.size(), 20u);
  EXPECT_EQ(trip.text.size(), 200u);
  EXPECT_EQ(trip.backgroundName, "DLHEMENOPROG");
  EXPECT_EQ(trip.notes[1].text.size(), 50u);
  std::string bytes = Written(trip);
  EXPECT_EQ(static_cast<uint8_t>(bytes[129]), 20);
  EXPECT_EQ(static_cast<uint8_t>(bytes[150]), 200);
  EXPECT_EQ(bytes.substr(351, 13), "\x0C" "DLHEMENOPROG");
  // The only note begins at 420, and its length byte follows x, y and the colour, 5 bytes in.
  EXPECT_EQ(static_cast<uint8_t>(bytes[420 + 5]), 50);
}

TEST_F(TripFileTest, HeaderForTheFileList) {
  TripDocument trip = MakeTrip(20, 3);
  ASSERT_TRUE(WriteTripFile(trip, "TRASA.TRP"));
  TripHeader header = ReadTripHeader("TRASA.TRP");
  EXPECT_EQ(header.signature, kSignature);
  EXPECT_EQ(header.segmentCount, 20);
  EXPECT_EQ(header.noteCount, 3);
  EXPECT_EQ(header.creationStamp, trip.creationStamp);
  EXPECT_EQ(header.tripDate, trip.tripDate);
  EXPECT_EQ(header.distanceKm, 123);
  EXPECT_EQ(header.description, "Okolo Bratislavy");
  EXPECT_EQ(header.text, trip.text.str());
  EXPECT_EQ(header.backgroundName, "MAPA.EXE");

  // The length byte at 129 still says 16, but only the bytes 130 to 139 are left, so ten
  // characters are read. The fields after the cut come back empty, while the distance before it is
  // kept.
  WriteBytes("KRATKY.TRP", FileBytes("TRASA.TRP").substr(0, 140));  // ends inside the description
  TripHeader shortHeader = ReadTripHeader("KRATKY.TRP");
  EXPECT_EQ(shortHeader.distanceKm, 123);
  EXPECT_EQ(shortHeader.description, "Okolo Brat");
  EXPECT_EQ(shortHeader.text, "");
  EXPECT_EQ(shortHeader.backgroundName, "");

  // A missing file gives an empty header rather than an error, so a caller has to tell it by the
  // empty signature.
  TripHeader missing = ReadTripHeader("NIC.TRP");
  EXPECT_EQ(missing.signature, "");
  EXPECT_EQ(missing.segmentCount, 0);
  EXPECT_EQ(missing.backgroundName, "");
}

TEST_F(TripFileTest, MissingBackgroundProgramIsReportedAndStopsTheReadAtTheHeader) {
  TripDocument trip = MakeTrip(5, 1);
  trip.backgroundName = "ZMIZNUTY.EXE";
  ASSERT_TRUE(WriteTripFile(trip, "TRASA.TRP"));
  TripDocument read = Scribbled();
  const TripReadResult result = ReadTripFile(read, "TRASA.TRP");
  EXPECT_FALSE(result.pictureFound);
  // A missing picture is neither damage nor a failure to read: the file is sound, so both texts
  // stay empty and only pictureFound tells.
  EXPECT_EQ(result.damage, "");
  EXPECT_EQ(result.unreadable, "");
  EXPECT_EQ(read.backgroundName, "ZMIZNUTY.EXE");
  // Scribbled's 30 is still there, not the file's 5. A caller must not take the track as the
  // file's when pictureFound is false.
  EXPECT_EQ(read.segmentCount, 30);  // nothing of the track was read
  EXPECT_EQ(read.track[2], Scribbled().track[2]);
}

// Whether the trip names a background program of the current folder: the
// reader found it and read the track.
bool ReadsOn(const std::string& name) {
  TripDocument trip = MakeTrip(5, 1);
  trip.backgroundName = name;
  EXPECT_TRUE(WriteTripFile(trip, "TRASA.TRP"));
  TripDocument read = Scribbled();
  // The 30 segments of Scribbled against the file's 5 show whether the reader went past the
  // header.
  if (!ReadTripFile(read, "TRASA.TRP").pictureFound) {
    EXPECT_EQ(read.segmentCount, 30) << "the track was read";
    return false;
  }
  EXPECT_EQ(read.segmentCount, 5);
  return true;
}

TEST_F(TripFileTest, NameThatIsNotABackgroundProgramHereCountsAsMissing) {
  WriteBytes("TRAKO.EXE", "\x7f" "ELF\x02\x01\x01");
  WriteBytes("KRATKY.EXE", "# ");
  ASSERT_EQ(mkdir("PRIECINOK", 0755), 0);
  ASSERT_EQ(mkdir("sub", 0755), 0);
  WriteBytes("sub/MAPA.EXE", "# \xFF picture program");
  for (const char* name :
       {"/bin/sh", "sub/MAPA.EXE", "./MAPA.EXE", "PRIECINOK", "TRAKO.EXE", "KRATKY.EXE", "/dev/zero"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ReadsOn(name));
  }
  // The same setup with a good name, so the refusals above are due to the names and not to the
  // trip file.
  EXPECT_TRUE(ReadsOn("MAPA.EXE"));
  // From inside "sub", the first folder's MAPA.EXE is one level up.
  ASSERT_EQ(chdir("sub"), 0);
  // The file one level up is a real background program; it is refused because the name leads out
  // of the current folder.
  EXPECT_FALSE(ReadsOn("../MAPA.EXE"));
  EXPECT_TRUE(ReadsOn("MAPA.EXE"));
}

// --- Damaged files: what the document gets. ---

std::string Patched(std::string bytes, std::size_t at, const std::string& patch) {
  // Overwrites in place: as long as the patch lies within the bytes, the size and all later
  // offsets stay the same.
  bytes.replace(at, patch.size(), patch);
  return bytes;
}

// A file whose counts say `segments` and `notes` and that holds `heldSegments`
// elements (of MakeTrip's values) and `heldNotes` notes where that count puts them.
std::string Oversized(int segments, int notes, int heldSegments, int heldNotes) {
  TripDocument trip = MakeTrip(kMaxSegments, kMaxNotes);
  std::string bytes(369, '\0');
  bytes[0] = 100;
  // Only the low 16 bits of the segment count and the low byte of the note count are set here; a
  // test that wants the upper bytes patches them in afterwards.
  bytes = Patched(bytes, 101, {static_cast<char>(segments & 0xFF), static_cast<char>(segments >> 8), 0, 0,
                               static_cast<char>(notes), 0, 0, 0});
  bytes = Patched(bytes, 351, "\x08MAPA.EXE");
  for (int i = 1; i <= heldSegments; ++i) {
    TrackSegment segment{static_cast<int16_t>(i), static_cast<int16_t>(-i), 1, 2, static_cast<uint8_t>(i)};
    // The first element is the origin in a real file, so it is zero here too.
    if (i == 1) segment = TrackSegment{};
    bytes += SegmentBytes(segment);
  }
  // Rounds the track's end up to a multiple of 60, going by the count the file states and not by
  // the elements it holds: 6000 segments end at 54369 and put the notes at 54420. The resize can
  // only lengthen, so no element is cut off.
  const std::size_t notesAt = (369 + 9 * segments + 59) / 60 * 60;
  bytes.resize(std::max(bytes.size(), notesAt), '\0');
  // There are only 50 different notes, so they start over: the 51st is note 1 again.
  for (int i = 1; i <= heldNotes; ++i) bytes += NoteBytes(trip.notes[(i - 1) % kMaxNotes + 1]);
  return bytes;
}

TEST_F(TripFileTest, DamagedFilesReadWhatTheyHoldWithinTheCapacities) {
  // Three elements end at 396 and none would end at 369; both round up to 420, so a count patched
  // to 0 still finds the notes.
  const std::string three = Written(MakeTrip(3, 2));        // notes at 420, 540 bytes
  const std::string ten = Written(MakeTrip(10, 3));         // 459 track end, notes at 480, 660 bytes
  // What the reader says is wrong, beside what it takes.
  struct Case {
    // The message gives the full 32-bit count, but the notes are found by its low 16 bits: 65539
    // is 3 with an upper byte set, and 3 elements are read. Counts are then brought within 1 to
    // 5000 and 0 to 50. A file that ends early keeps the elements and notes that are whole, so 410
    // bytes give 4 elements. When a bad count and an early end meet, as in the 65535 row, the
    // count is what is reported.
    const char* what;
    std::string bytes;
    int segmentCount, noteCount;
    std::string damage;
  } cases[] = {
      {"upper count bytes set", Patched(Patched(three, 103, "\x01\x00"), 108, "\xFF"), 3, 2,
       "it says it holds 65539 route elements (a trip holds 1 to 5000)"},
      {"segment count 0", Patched(three, 101, std::string(4, '\0')), 1, 2,  // notes at 420 either way
       "it says it holds 0 route elements (a trip holds 1 to 5000)"},
      {"segment count above 5000", Oversized(6000, 2, 6000, 2), 5000, 2,
       "it says it holds 6000 route elements (a trip holds 1 to 5000)"},
      {"note count above 50", Oversized(4, 200, 4, 60), 4, 50, "it says it holds 200 notes (a trip holds up to 50)"},
      {"note count 255", Oversized(4, 255, 4, 255), 4, 50, "it says it holds 255 notes (a trip holds up to 50)"},
      {"both above, upper bits too", Patched(Oversized(65535, 255, 5001, 51), 103, "\xFF\x7F"), 5000, 50,
       "it says it holds 2147483647 route elements (a trip holds 1 to 5000)"},
      {"ends inside the track", ten.substr(0, 369 + 9 * 4 + 5), 4, 0, "it ends before its 10 route elements"},
      {"ends before element 1", ten.substr(0, 372), 1, 0, "it is too short to be a trip file"},
      {"ends right after the header", ten.substr(0, 364), 1, 0, "it is too short to be a trip file"},
      {"ends inside the filler before the notes", ten.substr(0, 470), 10, 0, "it ends before its 3 notes"},
      {"ends inside the notes", ten.substr(0, 480 + 60 * 2 + 30), 10, 2, "it ends before its 3 notes"},
      {"count 65535, file of 7 elements", Patched(ten.substr(0, 369 + 63), 101, "\xFF\xFF"), 7, 0,
       "it says it holds 65535 route elements (a trip holds 1 to 5000)"},
      {"trailing bytes after the notes", ten + std::string(500, 'z'), 10, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("POSKODENY.TRP", c.bytes);
    TripDocument read = Scribbled();
    const TripReadResult result = ReadTripFile(read, "POSKODENY.TRP");
    EXPECT_EQ(result.damage, c.damage);
    // The cut files still hold the whole background name, which ends at byte 364, so the picture
    // is found in each case.
    EXPECT_TRUE(result.pictureFound);
    EXPECT_EQ(read.segmentCount, c.segmentCount);
    EXPECT_EQ(read.noteCount, c.noteCount);
    EXPECT_EQ(read.backgroundName, "MAPA.EXE");
    EXPECT_EQ(read.track[1], TrackSegment{});  // the origin element, from the file or put back
    // With one element there may be nothing in the file to compare, since the origin is put back
    // when the file ends before it. Otherwise the last element kept must match the file's bytes at
    // its own place.
    if (c.segmentCount > 1) {
      EXPECT_EQ(SegmentBytes(read.track[c.segmentCount]), c.bytes.substr(369 + 9 * (c.segmentCount - 1), 9));
    }
  }
}

TEST_F(TripFileTest, DamagedOversizedFileKeepsTheRightNotes) {
  // The notes stand where the stored count puts them, though only 5000
  // elements are kept.
  WriteBytes("POSKODENY.TRP", Oversized(6000, 2, 6000, 2));
  TripDocument read = Scribbled();
  ReadTripFile(read, "POSKODENY.TRP");
  // The last byte holds the index modulo 256, which is 136 for 5000.
  EXPECT_EQ(read.track[5000], (TrackSegment{5000, -5000, 1, 2, static_cast<uint8_t>(5000 % 256)}));
  TripDocument trip = MakeTrip(kMaxSegments, kMaxNotes);
  // Found at 54420, after all 6000 elements; counting from the 5000 kept would look at 45420, in
  // the middle of the track.
  EXPECT_EQ(read.notes[1], trip.notes[1]);
  EXPECT_EQ(read.notes[2], trip.notes[2]);
}

TEST_F(TripFileTest, TextLengthsAboveTheirFieldsAreCut) {
  TripDocument trip = MakeTrip(1, 1);
  trip.description = std::string(20, 'd');
  trip.text = std::string(200, 'x');
  trip.notes[1].text = std::string(50, 'n');
  std::string bytes = Written(trip);
  // Each field was filled to its end, so a reader that trusted the length byte would take in bytes
  // of the next field, and the comparisons below would fail.
  bytes = Patched(bytes, 129, "\xFF");                    // description: 255
  bytes = Patched(bytes, 150, "\xFF");                    // text: 255
  bytes = Patched(bytes, 351, "\x28" "MAPAMAPA.EXE");     // background name: 40
  bytes = Patched(bytes, 420 + 5, "\xC8");                // note text: 200
  WriteBytes("POSKODENY.TRP", bytes);
  WriteBytes("MAPAMAPA.EXE", "# \xFF");
  TripDocument read = Scribbled();
  ReadTripFile(read, "POSKODENY.TRP");
  EXPECT_EQ(read.description, std::string(20, 'd'));
  EXPECT_EQ(read.text, std::string(200, 'x'));
  EXPECT_EQ(read.backgroundName, "MAPAMAPA.EXE");
  EXPECT_EQ(read.notes[1].text, std::string(50, 'n'));
}

TEST_F(TripFileTest, FileCutInsideTheBackgroundNameKeepsWhatIsThere) {
  TripDocument trip = MakeTrip(3, 1);
  trip.backgroundName = "ABCDEFGH.EXE";
  std::string bytes = Written(trip);
  // The cut leaves the length byte at 351 and four letters, 352 to 355. A program with that
  // shortened name lets the reader go on past the header, where it finds no track.
  WriteBytes("ABCD", "# \xFF");
  WriteBytes("POSKODENY.TRP", bytes.substr(0, 356));
  TripDocument read = Scribbled();
  ReadTripFile(read, "POSKODENY.TRP");
  EXPECT_EQ(read.backgroundName, "ABCD");
  // Even with no track in the file, the document ends up with its origin element and no notes, not
  // with Scribbled's 30 and 5.
  EXPECT_EQ(read.segmentCount, 1);
  EXPECT_EQ(read.noteCount, 0);
  EXPECT_EQ(read.track[1], TrackSegment{});
}

TEST_F(TripFileTest, FilesWithoutAWholeHeaderNameNoPicture) {
  const std::string bytes = Written(MakeTrip(3, 1));
  // Ends inside the long text, before the background name at 351.
  WriteBytes("KRATKY.TRP", bytes.substr(0, 200));
  WriteBytes("PRAZDNY.TRP", "");
  ASSERT_EQ(mkdir("PRIECINOK.TRP", 0755), 0);
  struct Case {
    const char* name;
    std::string unreadable, damage;
  } cases[] = {
      {"KRATKY.TRP", "", "it is too short to be a trip file"},
      {"PRAZDNY.TRP", "", "it is too short to be a trip file"},
      {"NIC.TRP", "No such file or directory", ""},
      {"PRIECINOK.TRP", "not a file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TripDocument read = Scribbled();
    const TripReadResult result = ReadTripFile(read, c.name);
    EXPECT_EQ(result.unreadable, c.unreadable);
    EXPECT_EQ(result.damage, c.damage);
    EXPECT_FALSE(result.pictureFound);
    // Scribbled's name must not stay behind, or the caller would take it for the one in the file.
    EXPECT_EQ(read.backgroundName, "");
  }
}

// --- The writer replaces files crash-safely. ---

TEST_F(TripFileTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
  WriteBytes("TRASA.TRP", "old content");
  ASSERT_EQ(chmod("TRASA.TRP", 0640), 0);
  ASSERT_TRUE(WriteTripFile(MakeTrip(2, 0), "TRASA.TRP"));
  // Two elements after the 369 bytes before the track; nothing of the old content is left.
  EXPECT_EQ(FileBytes("TRASA.TRP").size(), 387u);
  struct stat info {};
  ASSERT_EQ(stat("TRASA.TRP", &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // A temporary file left by the writer would show up as a third name.
  EXPECT_EQ(NamesIn("."), (std::set<std::string>{"MAPA.EXE", "TRASA.TRP"}));

  mode_t previous = umask(022);
  bool written = WriteTripFile(MakeTrip(2, 0), "NOVA.TRP");
  // Put back before the ASSERT, which would leave the test on failure and let the changed umask
  // reach later tests. With 022, a new file gets 0666 less those bits, 0644.
  umask(previous);
  ASSERT_TRUE(written);
  ASSERT_EQ(stat("NOVA.TRP", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(TripFileTest, FailuresAreReportedAndLeaveEverythingAsItWas) {
  WriteBytes("CITAJ.TRP", "old content");
  ASSERT_EQ(chmod("CITAJ.TRP", 0444), 0);
  ASSERT_EQ(mkdir("PRIECINOK.TRP", 0755), 0);
  const std::set<std::string> before = NamesIn(".");
  // A read-only file, a folder, a path through a folder that does not exist, an empty name and a
  // folder with a slash after it.
  for (const char* name : {"CITAJ.TRP", "PRIECINOK.TRP", "nie je/NOVA.TRP", "", "PRIECINOK.TRP/"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WriteTripFile(MakeTrip(3, 1), name));
    EXPECT_EQ(NamesIn("."), before);
  }
  EXPECT_EQ(FileBytes("CITAJ.TRP"), "old content");
  // No temporary file may be left inside the folder either, where the listing above would not show
  // it.
  EXPECT_EQ(NamesIn("PRIECINOK.TRP"), std::set<std::string>{});
}

// A file of another user in a folder anyone may write: the rename could
// replace it, but this user may not write it, so it stays.
TEST_F(TripFileTest, AFileThisUserMayNotWriteIsNotReplacedInAWritableFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
  ASSERT_EQ(mkdir("SPOLOCNY", 0777), 0);
  // mkdir's mode is reduced by the umask, so 0777 needs a chmod to take effect.
  ASSERT_EQ(chmod("SPOLOCNY", 0777), 0);
  // The child must be able to pass through the test's folder once it is no longer root.
  ASSERT_EQ(chmod(".", 0755), 0);
  WriteBytes("SPOLOCNY/CUDZI.TRP", "old content");
  ASSERT_EQ(chmod("SPOLOCNY/CUDZI.TRP", 0644), 0);
  // Output still in the buffers would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: after setuid the process has no right to change it any more.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const bool written = WriteTripFile(MakeTrip(3, 1), "SPOLOCNY/CUDZI.TRP");
    // errno is read straight after the write, so the writer has to leave the cause of its failure
    // there. _exit ends the child without running the parent's exit handlers or the rest of the
    // test.
    _exit(!written && errno == EACCES ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced or the wrong reason, 2: could not become nobody";
  EXPECT_EQ(FileBytes("SPOLOCNY/CUDZI.TRP"), "old content");
}

// Root may write anywhere, so an unwritable folder is tried as "nobody".
TEST_F(TripFileTest, UnwritableFolderIsReportedAndLeftAlone) {
  ASSERT_EQ(mkdir("ZAMKNUTY", 0755), 0);
  WriteBytes("ZAMKNUTY/TRASA.TRP", "old content");
  // Set after the file is made, since nothing can be created in a 0555 folder without root's
  // rights. It can still be listed and entered.
  ASSERT_EQ(chmod("ZAMKNUTY", 0555), 0);
  ASSERT_EQ(chmod(".", 0755), 0);
  const TripDocument trip = MakeTrip(3, 1);
  auto tryBoth = [&] {
    // Replacing and creating must both fail; a first write that succeeds ends the check, and the
    // result is false.
    return !WriteTripFile(trip, "ZAMKNUTY/TRASA.TRP") && !WriteTripFile(trip, "ZAMKNUTY/NOVA.TRP");
  };
  if (geteuid() == 0) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      // The child reports through its exit code, because a failed EXPECT there would not reach the
      // parent's results.
      _exit(tryBoth() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a write was reported as done, 2: could not become nobody";
  } else {
    EXPECT_TRUE(tryBoth());
  }
  EXPECT_EQ(NamesIn("ZAMKNUTY"), std::set<std::string>{"TRASA.TRP"});
  EXPECT_EQ(FileBytes("ZAMKNUTY/TRASA.TRP"), "old content");
}

}  // namespace
