// Test folders: made under TMPDIR, gone afterwards with everything in them,
// never following a link out of them.
#include "tests/harness/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(TempFolder, IsMadeUnderTmpdirAndRemovedWithReadOnlyContents) {
  TempFolder outer("outer");
  const char* previous = std::getenv("TMPDIR");
  std::string saved = previous != nullptr ? previous : "";
  setenv("TMPDIR", outer.path.c_str(), 1);
  fs::path made;
  {
    TempFolder folder("inner");
    made = folder.path;
    EXPECT_EQ(made.parent_path(), outer.path);
    EXPECT_EQ(made.filename().string().rfind("inner-", 0), 0u) << made;
    fs::create_directories(made / "a" / "b");
    std::ofstream(made / "a" / "b" / "file") << "x";
    std::ofstream(made / "outside") << "keep";
    fs::permissions(made / "a" / "b" / "file", fs::perms::owner_read);
    fs::permissions(made / "a" / "b", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(made / "a", fs::perms::none);
    // A link to something outside the folder: removed, never followed.
    fs::create_directory(outer.path / "kept");
    std::ofstream(outer.path / "kept" / "file") << "keep";
    fs::create_directory_symlink(outer.path / "kept", made / "link");
  }
  if (previous != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(outer.path / "kept" / "file"));
}

}  // namespace
