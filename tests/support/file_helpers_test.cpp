/*
 * Checks the file helpers against tables of expected answers: how a byte count is written, how an
 * extension is cut off, and what is found, measured or read on disk. The disk tests lay out their
 * own files, folders, links and a FIFO in a temporary folder first, then ask by name, so a name
 * missing from that layout stands for a missing file. The file system there must tell upper from
 * lower case, since some names differ only in that.
 */
#include "support/files/file_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

// Below 1,000,000 a size is divided by 1024 and shown in KB, from there on by 1,000,000 and shown
// in MB: 999999 / 1024 gives 976.56 KB, while 1048576 gives 1.05 MB.
TEST(SizeText, KilobytesMegabytesAndTheOneFortySixRule) {
  struct Case {
    int32_t size;
    const char* text;
  } cases[] = {
      {1457663, "1.45 MB"},    // 1.457663 rounds to 1.46, read below 1,457,664 as 1.45
      {1457664, "1.46 MB"},
      {1455000, "1.45 MB"},    // 1.455 exactly: 1.46, then the same rule
      {1495, "1.45 KB"},       // 1.4600 KB, the rule looks at no unit
      {1490, "1.45 KB"},       // 1.4551 KB
      {1500, "1.45 KB"},       // 1.4648 KB
      {1501, "1.47 KB"},
      {1489, "1.45 KB"},       // 1.4541 KB, plain rounding
      {999999, "976.56 KB"},
      {1000000, "1.00 MB"},
      {-1, "-0.00 KB"},
      {0, "0.00 KB"},
      {378, "0.37 KB"},        // the empty trip file
      {372, "0.36 KB"},
      {128, "0.13 KB"},        // 0.125 exactly: half away from zero
      {640, "0.63 KB"},        // 0.625 exactly
      {-128, "-0.13 KB"},
      {5, "0.00 KB"},
      {1024, "1.00 KB"},
      {1048576, "1.05 MB"},
      {1005000, "1.01 MB"},    // 1.005 exactly (as a decimal): away from zero
      {1004999, "1.00 MB"},
      {2147483647, "2147.48 MB"},
      {-1000000, "-976.56 KB"},  // negative sizes always count in KB
      {INT32_MIN, "-2097152.00 KB"},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeText(c.size), c.text) << c.size;
}

TEST(StripExtension, KeepsWhatStandsBeforeTheFirstDot) {
  struct Case {
    const char* name;
    const char* stripped;
  } cases[] = {{"mapa.trp", "mapa"}, {"a.b.c", "a"}, {".TRP", ""}, {"NONAME", "NONAME"},
               {"", ""},             {"TRASA.", "TRASA"}, {"dlhy nazov.trp", "dlhy nazov"}};
  for (const Case& c : cases) EXPECT_EQ(StripExtension(c.name), c.stripped) << c.name;
}

using FileHelpers = InTempFolder;

TEST_F(FileHelpers, FileExistsForFilesButNotForFolders) {
  WriteBytes("MAPA.EXE", "x");
  WriteBytes(".skryty", "x");
  WriteBytes("citaj.trp", "x");
  ASSERT_EQ(chmod("citaj.trp", 0444), 0);
  ASSERT_EQ(mkdir("PRIECINOK", 0755), 0);
  ASSERT_EQ(symlink("MAPA.EXE", "odkaz.exe"), 0);
  ASSERT_EQ(symlink("nikde.exe", "zlomeny.exe"), 0);

  struct Case {
    // A std::string, not a char pointer, so that one name can hold a NUL: its 10 bytes are
    // MAPA.EXE, the NUL and an x. Cut at the NUL it would name the existing file and wrongly be
    // found.
    std::string name;
    bool exists;
  } cases[] = {{"MAPA.EXE", true},    {".skryty", true},       {"citaj.trp", true},
               {"odkaz.exe", true},   {"PRIECINOK", false},    {"zlomeny.exe", false},
               {"mapa.exe", false},   {"NIC.EXE", false},      {"", false},
               {".", false},          {std::string("MAPA.EXE\0x", 10), false},
               {folder_ + "/MAPA.EXE", true}};
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
}

TEST_F(FileHelpers, FileSizeOfFindsTheFileOrAnswersMinusOne) {
  // Two names that differ only in case, with different sizes, show that an exact match wins. Only
  // MAPA.EXE exists in its spelling, so asking for mapa.exe falls back to it and gives 378.
  WriteBytes("A.TRP", std::string(20, 'x'));
  WriteBytes("a.trp", std::string(10, 'x'));
  WriteBytes("MAPA.EXE", std::string(378, 'x'));
  WriteBytes(".skryty.trp", std::string(7, 'x'));
  ASSERT_EQ(mkdir("PRIECINOK.TRP", 0755), 0);

  struct Case {
    const char* name;
    int32_t size;
  } cases[] = {{"A.TRP", 20},      {"a.trp", 10},       {"mapa.exe", 378},     {"MAPA.EXE", 378},
               {".skryty.trp", 7}, {"NIC.TRP", -1},     {"PRIECINOK.TRP", -1}, {"M*.EXE", 378}};
  for (const Case& c : cases) EXPECT_EQ(FileSizeOf(c.name), c.size) << c.name;
}

TEST_F(FileHelpers, ReadFileStartReadsWhatIsThereAndNeverBlocks) {
  WriteBytes("KRATKY.TRP", "abc");
  ASSERT_EQ(mkfifo("RURA.TRP", 0600), 0);
  ASSERT_EQ(mkdir("PRIECINOK", 0755), 0);
  // The count is an upper limit: 2 cuts the three bytes to "ab", 364 returns just the three.
  EXPECT_EQ(ReadFileStart("KRATKY.TRP", 2), "ab");
  EXPECT_EQ(ReadFileStart("KRATKY.TRP", 364), "abc");
  EXPECT_EQ(ReadFileStart("NIC.TRP", 364), "");
  EXPECT_EQ(ReadFileStart("RURA.TRP", 364), "");  // a FIFO with no writer would block a plain read
  EXPECT_EQ(ReadFileStart("PRIECINOK", 364), "");
}

}  // namespace
