// trakrender as a command: no display and no window, an earlier output
// replaced whole, only the player's files it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "tests/render/render_fixtures.h"

namespace fs = std::filesystem;

namespace {

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

TEST(RenderRun, NeedsNoDisplayAndReadsNoInputScript) {
  TestFolder folder;
  // Were a window or the headless input asked for, these would stop it.
  ProgramRun run = RunRender(folder, {"VYLET.TRP", "vylet.gif"},
                             {{"DISPLAY", std::nullopt},
                              {"WAYLAND_DISPLAY", std::nullopt},
                              {"TRAK_HEADLESS", std::nullopt},
                              {"TRAK_SCRIPT", (folder.root / "no-such.script").string()}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ErrorsBesideProgress(run), "");
  EXPECT_TRUE(fs::is_regular_file(folder.path / "vylet.gif"));
}

TEST(RenderRun, ReplacesAnEarlierOutputAndAnEmptyFolderWhole) {
  TestFolder folder;
  std::ofstream(folder.path / "vylet.png") << "an older picture";
  fs::create_directory(folder.path / "frames");
  ASSERT_EQ(RunRender(folder, {"VYLET.TRP", "vylet.png"}).exitCode, 0);
  ASSERT_EQ(RunRender(folder, {"VYLET.TRP", "frames/", "--elements-per-frame", "100", "--hold", "0"}).exitCode, 0);
  ScreenShot picture;
  EXPECT_TRUE(ReadScreenShot((folder.path / "vylet.png").string(), &picture));
  EXPECT_EQ(FolderNames(folder.path / "frames"),
            (std::vector<std::string>{"frame-00001.png", "frame-00002.png", "frame-00003.png"}));
  // As any new file and folder of the user's.
  const mode_t mask = CurrentUmask();
  EXPECT_EQ(static_cast<mode_t>(fs::status(folder.path / "vylet.png").permissions()), 0666 & ~mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(folder.path / "frames").permissions()), 0777 & ~mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(folder.path / "frames" / "frame-00001.png").permissions()), 0666 & ~mask);
}

TEST(RenderRun, WithoutThePanelNeedsNoIcons) {
  TestFolder folder;
  fs::remove(folder.path / "TRAKPL_A.DAT");
  fs::remove(folder.path / "TRAKPL_B.DAT");
  EXPECT_EQ(RunRender(folder, {"VYLET.TRP", "vylet.png"}).exitCode, 0);
  EXPECT_EQ(RunRender(folder, {"VYLET.TRP", "vylet.gif", "--scale", "2"}).exitCode, 0);
}

}  // namespace
