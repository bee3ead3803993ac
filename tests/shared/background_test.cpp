// Painting the background: the picture program paints the whole shared
// screen, then the box (maxX - 160, maxY - 60)-(maxX, maxY) is blacked out.
#include "support/shared/background.h"

#include <sys/stat.h>

#include <string>

#include "tests/shared/screen_fixture.h"

namespace {

using Background = OnScreenTest;

// A picture program as the picture maker writes them: a shell script with
// the byte 255 at offset 2, painting every pixel of the screen file colour 7
// in place.
void MakePictureProgram(const std::string& name) {
  WriteBytes(name,
             "# \xFF picture\n"
             "head -c 786432 /dev/zero | tr '\\000' '\\007' | dd of=\"$TRAK_SCREEN\" conv=notrunc status=none\n");
  ASSERT_EQ(chmod(name.c_str(), 0755), 0);
}

// Every pixel is `outside`, except in (863, 707)-(1023, 767), where it is 0.
void ExpectCornerBoxOver(uint8_t outside) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(At(x, y), x >= 863 && y >= 707 ? 0 : outside) << x << "," << y;
}

TEST_F(Background, ThePictureFillsTheScreenAndTheCornerBoxIsBlack) {
  MakePictureProgram("MAPA.EXE");
  RunBackground("MAPA.EXE");
  ExpectCornerBoxOver(7);
}

TEST_F(Background, WithoutThePictureTheCornerBoxIsStillBlackedOut) {
  // Whether the program ran is not looked at; the screen keeps what it had.
  RunBackground("NIC.EXE");
  ExpectCornerBoxOver(kBackdrop);
}

}  // namespace
