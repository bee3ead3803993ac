/*
 * Checks which names a DOS-style pattern matches, and what the directory search reports about real
 * files. The matcher is tried on literal names alone, while the search and the attribute query run
 * against files on disk. Before each test the fixture fills a temporary folder with ordinary,
 * read-only and hidden files, a folder, a FIFO and a broken link, so one pattern can show which
 * kinds are let through. Tests that are about kinds compare sets of names, and those about order
 * compare lists.
 */
#include "platform/dos_directory.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

// Names stay in the order FindFiles gave them, which the sorting test depends on.
std::vector<std::string> NamesFound(const std::string& pattern, uint8_t attributes) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : FindFiles(pattern, attributes)) names.push_back(entry.name);
  return names;
}

// For tests where the order does not matter. A set also merges equal names, so use NamesFound
// where a repeated entry must show.
std::set<std::string> NameSet(const std::string& pattern, uint8_t attributes) {
  std::vector<std::string> names = NamesFound(pattern, attributes);
  return {names.begin(), names.end()};
}

// The pattern must cover the whole name. '*' may stand for nothing, '?' needs exactly one
// character, and a closing ".*" also accepts a name without a dot. Only ASCII letters fold: bytes
// E1 and C1 stay different, though they are as far apart as 'a' and 'A'.
TEST(MatchesDosPattern, WildcardsWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"TRASA.TRP", "*.TRP", true},       {"trasa.trp", "*.TRP", true},     {"Trasa.Trp", "*.trp", true},
      {"TRASA.TRPX", "*.TRP", false},     {"TRASA.TRP.BAK", "*.TRP", false}, {"TRP", "*.TRP", false},
      {".TRP", "*.TRP", true},            {"a.b.trp", "*.TRP", true},       {"dlhe meno trasy.trp", "*.TRP", true},
      {"MAPA.EXE", "mapa.exe", true},     {"MAPA.EXE", "MAPA.EX", false},   {"MAPA1.EXE", "MAPA?.EXE", true},
      {"MAPA.EXE", "MAPA?.EXE", false},   {"MAPA12.EXE", "MAPA?.EXE", false}, {"X", "*.*", true},
      {"X.Y", "*.*", true},               {"NAME", "NAME.*", true},         {"NAME.TXT", "NAME.*", true},
      {"NAMES", "NAME.*", false},         {"anything", "*", true},          {"", "*", true},
      {"\x80\x9A.TRP", "\x80\x9A.trp", true}, {"\xE1.TRP", "\xC1.TRP", false},
      {"ABAB", "*AB", true},              {"ABA", "*AB", false},            {"AXBXC", "A*B*C", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " vs " << c.pattern;
}

TEST(MatchesDosPattern, ManyStarsStayFast) {
  // A pathological pattern must not take exponential time (nor recurse deeply).
  std::string name(5000, 'a');
  // The name has no b, so the match fails at the very end however the letters are shared among the
  // 200 stars. No time is measured: a matcher that tried every sharing would not finish.
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern += "*a";
  pattern += "b";
  EXPECT_FALSE(MatchesDosPattern(name, pattern));
}

class FindFilesTest : public InTempFolder {
 protected:
  void SetUp() override {
    // The folder must be made current first, since the names below are relative to it.
    InTempFolder::SetUp();
    // The size is checked again in ReportsAttributesSizeAndNameAsOnDisk, so change both together.
    WriteBytes("TRASA.TRP", std::string(378, 'x'));
    WriteBytes("dalsia.trp", "x");
    WriteBytes("dlhe meno trasy po horach.Trp", "x");
    WriteBytes("citaj.trp", "x");
    // Without a write permission bit the file counts as read-only.
    ASSERT_EQ(chmod("citaj.trp", 0444), 0);
    // The leading dot is what makes a file hidden.
    WriteBytes(".skryta.trp", "x");
    ASSERT_EQ(mkdir("priecinok.trp", 0755), 0);
    ASSERT_EQ(mkfifo("rura.trp", 0600), 0);
    // The target is never created, so the link leads nowhere.
    ASSERT_EQ(symlink("nikam", "zlomeny.trp"), 0);
    WriteBytes("MAPA.EXE", "x");
    WriteBytes("readme", "x");
  }
};

// A read-only file is found even with attributes 0: that bit, like the archive bit, does not
// narrow or widen the search.
TEST_F(FindFilesTest, OrdinaryFilesMatchWhateverTheAttributes) {
  const std::set<std::string> ordinary = {"TRASA.TRP", "dalsia.trp", "dlhe meno trasy po horach.Trp", "citaj.trp"};
  EXPECT_EQ(NameSet("*.TRP", 0), ordinary);
  EXPECT_EQ(NameSet("*.TRP", kAttrArchive), ordinary);
  EXPECT_EQ(NameSet("*.trp", kAttrReadOnly | kAttrArchive), ordinary);
}

TEST_F(FindFilesTest, HiddenAndFoldersOnlyWhenAskedFor) {
  std::set<std::string> withHidden = {"TRASA.TRP", "dalsia.trp", "dlhe meno trasy po horach.Trp", "citaj.trp",
                                      ".skryta.trp"};
  EXPECT_EQ(NameSet("*.TRP", kAttrHidden), withHidden);
  std::set<std::string> withFolders = {"TRASA.TRP", "dalsia.trp", "dlhe meno trasy po horach.Trp", "citaj.trp",
                                       "priecinok.trp"};
  EXPECT_EQ(NameSet("*.TRP", kAttrDirectory), withFolders);
  // Asking for everything lets in the hidden file and the folder together, so the set needs both.
  withHidden.insert("priecinok.trp");
  EXPECT_EQ(NameSet("*.TRP", kAttrAll), withHidden);  // the FIFO and the broken link never
  EXPECT_EQ(NameSet("*.TRP", kAttrVolumeLabel).count(".skryta.trp"), 0u);
}

TEST_F(FindFilesTest, ReportsAttributesSizeAndNameAsOnDisk) {
  struct Case {
    const char* pattern;
    const char* name;
    uint8_t attributes;
    // -1 marks a folder, whose size is not compared.
    int64_t size;
  } cases[] = {
      {"trasa.trp", "TRASA.TRP", kAttrArchive, 378},
      {"CITAJ.TRP", "citaj.trp", kAttrArchive | kAttrReadOnly, 1},
      {".SKRYTA.TRP", ".skryta.trp", kAttrArchive | kAttrHidden, 1},
      {"PRIECINOK.TRP", "priecinok.trp", kAttrDirectory, -1},
  };
  // The patterns differ from the disk in case, so the name check shows that the stored spelling
  // comes back and not the pattern's.
  for (const Case& c : cases) {
    std::vector<DirectoryEntry> found = FindFiles(c.pattern, kAttrAll);
    // An ASSERT, because found[0] below must exist.
    ASSERT_EQ(found.size(), 1u) << c.pattern;
    EXPECT_EQ(found[0].name, c.name);
    EXPECT_EQ(found[0].attributes, c.attributes) << c.pattern;
    if (c.size >= 0) {
      EXPECT_EQ(found[0].size, c.size) << c.pattern;
    }
  }
}

TEST_F(FindFilesTest, ModificationTimeInLocalTime) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, while the entry checked below holds the
  // plain 2021 and 5.
  when.tm_year = 2021 - 1900;
  when.tm_mon = 5 - 1;
  when.tm_mday = 9;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 30;
  // -1 lets mktime decide whether summer time applies; a fixed 0 could move the hour by one in
  // some time zones.
  when.tm_isdst = -1;
  const time_t seconds = mktime(&when);
  // The first value is the access time, the second the modification time.
  const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimes("TRASA.TRP", times), 0);

  std::vector<DirectoryEntry> found = FindFiles("TRASA.TRP", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].year, 2021);
  EXPECT_EQ(found[0].month, 5);
  EXPECT_EQ(found[0].day, 9);
  EXPECT_EQ(found[0].hour, 13);
  EXPECT_EQ(found[0].minute, 45);
  EXPECT_EQ(found[0].second, 30);
}

TEST_F(FindFilesTest, EntriesComeSortedByNameByteByByte) {
  // Made in no particular order; listed as `LC_ALL=C ls` lists them: digits
  // before capitals, capitals before '_' and small letters, bytes above 127
  // last, and a shorter name before a longer one it begins.
  for (const char* name : {"zz.trp", "9.TRP", "_x.trp", "\x80" "a.trp", "B.TRP", "10.TRP", "a.trp", "Ab.trp",
                           "A.TRP", "ab.trp"})
    WriteBytes(name, "x");
  // Digits compare as characters, so 10 comes before 9. The literal with byte 80 is split in two
  // because the 'a' after it would be read as another hex digit.
  EXPECT_EQ(NamesFound("*.TRP", 0),
            (std::vector<std::string>{"10.TRP", "9.TRP", "A.TRP", "Ab.trp", "B.TRP", "TRASA.TRP", "_x.trp", "a.trp",
                                      "ab.trp", "citaj.trp", "dalsia.trp", "dlhe meno trasy po horach.Trp", "zz.trp",
                                      "\x80" "a.trp"}));
  // Even "*" leaves out the hidden file, the folder, the FIFO and the link while the attributes
  // are 0.
  EXPECT_EQ(NamesFound("*", 0), (std::vector<std::string>{"10.TRP", "9.TRP", "A.TRP", "Ab.trp", "B.TRP", "MAPA.EXE",
                                                          "TRASA.TRP", "_x.trp", "a.trp", "ab.trp", "citaj.trp",
                                                          "dalsia.trp", "dlhe meno trasy po horach.Trp", "readme",
                                                          "zz.trp", "\x80" "a.trp"}));
}

TEST_F(FindFilesTest, PlainNamesWildcardsAndOtherFolders) {
  EXPECT_EQ(NamesFound("mapa.exe", 0), std::vector<std::string>{"MAPA.EXE"});
  EXPECT_EQ(NamesFound("*.EXE", 0), std::vector<std::string>{"MAPA.EXE"});
  EXPECT_EQ(NamesFound("README", 0), std::vector<std::string>{"readme"});
  EXPECT_EQ(NamesFound("NIC.EXE", kAttrAll), std::vector<std::string>{});
  EXPECT_EQ(NamesFound("?APA.*", 0), std::vector<std::string>{"MAPA.EXE"});
  ASSERT_EQ(mkdir("ine", 0755), 0);
  WriteBytes("ine/TAM.TRP", "x");
  // The folder part of the pattern chooses where to look and is not part of the names returned.
  EXPECT_EQ(NamesFound("ine/*.trp", 0), std::vector<std::string>{"TAM.TRP"});
  EXPECT_EQ(NamesFound(folder_ + "/ine/*.TRP", 0), std::vector<std::string>{"TAM.TRP"});
  // A folder that does not exist gives an empty list, just like a pattern with no match.
  EXPECT_EQ(NamesFound("nie je/*.TRP", kAttrAll), std::vector<std::string>{});
}

TEST_F(FindFilesTest, AttributesOfOneName) {
  uint8_t attributes = 0;
  ASSERT_TRUE(GetFileAttributes("citaj.trp", &attributes));
  EXPECT_EQ(attributes, kAttrArchive | kAttrReadOnly);
  // Unlike the search, this query needs no mask to see a folder or a hidden file.
  ASSERT_TRUE(GetFileAttributes("priecinok.trp", &attributes));
  EXPECT_EQ(attributes, kAttrDirectory);
  // Hidden is judged by the last part of the path, which here starts with a dot although the path
  // itself does not.
  ASSERT_TRUE(GetFileAttributes(folder_ + "/.skryta.trp", &attributes));
  EXPECT_EQ(attributes, kAttrArchive | kAttrHidden);
  EXPECT_FALSE(GetFileAttributes("trasa.trp", &attributes));  // exactly as passed: no case folding
  EXPECT_FALSE(GetFileAttributes("zlomeny.trp", &attributes));
  EXPECT_FALSE(GetFileAttributes("", &attributes));
}

}  // namespace
