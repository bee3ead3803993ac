// Choosing how frames reach the window leaves nothing behind: on a display
// without a GPU (Xvfb; CMakeLists.txt runs this there with TRAK_PRESENT
// unset) the window surface is chosen and no GL driver is loaded into the
// program, while the window still shows the picture.
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/screen.h"
#include "tests/platform_io/window_fixture.h"
#include "tests/platform_io/x11_readback.h"

namespace {

// Parts of the names of the GL libraries and Mesa's drivers.
constexpr const char* kGlLibraries[] = {"libGL", "libEGL", "libglapi", "_dri.so", "libgallium", "libLLVM"};

// The GL libraries that /proc/self/maps names, each once.
std::set<std::string> MappedGlLibraries() {
  std::set<std::string> mapped;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    for (const char* library : kGlLibraries)
      if (line.find(library) != std::string::npos) {
        std::size_t path = line.find('/');
        mapped.insert(path == std::string::npos ? line : line.substr(path));
        break;
      }
  return mapped;
}

TEST_F(Window, WithoutAGpuNoGlDriverIsLoadedAndThePictureIsShown) {
  const char* named = std::getenv("TRAK_TEST_PRESENT_PATH");
  if (VideoDriver() != "x11" || named == nullptr || std::string(named) != "window surface")
    GTEST_SKIP() << "only the run on an X server that expects the window surface looks";
  if (!X11ReadbackBuilt()) GTEST_SKIP() << "built without the X11 library, so the display cannot be read back";
  EXPECT_EQ(std::getenv("TRAK_PRESENT"), nullptr) << "the run is to make the choice itself";

  SetTestPalette();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ScreenPixels()[y * kScreenWidth + x] = static_cast<uint8_t>(x < kScreenWidth / 2 ? 1 : 4);
  ShowScreen();
  std::vector<uint32_t> shown;
  ASSERT_TRUE(ReadX11WindowPixels(TheWindow(), kScreenWidth, kScreenHeight, &shown)) << "cannot read the display";
  EXPECT_EQ(shown[static_cast<std::size_t>(100) * kScreenWidth + 100] & 0xFFFFFF, 0x00FF00u) << "the green half";
  EXPECT_EQ(shown[static_cast<std::size_t>(600) * kScreenWidth + 900] & 0xFFFFFF, 0x0000FFu) << "the blue half";

  EXPECT_EQ(WindowPresentPath(), "window surface");
  std::string mapped;
  for (const std::string& line : MappedGlLibraries()) mapped += "\n  " + line;
  EXPECT_EQ(mapped, "") << "GL libraries in the program after the window opened";
}

}  // namespace
