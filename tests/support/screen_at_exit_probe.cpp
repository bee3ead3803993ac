// A program whose last CloseScreen comes from the destructor of a static
// object. That object is set up before the platform's own globals, so it is
// destroyed after them: the screen is closed when the rest of the program's
// globals are gone. Prints the screen file's path; exit code 0.
#include <cstdio>
#include <string>

#include "platform/screen.h"

namespace {

struct ScreenClosedAtExit {
  ~ScreenClosedAtExit() { CloseScreen(); }
};
ScreenClosedAtExit closedAtExit;

}  // namespace

int main() {
  std::string whyNot;
  if (!OpenScreen(&whyNot)) {
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    return 2;
  }
  std::printf("%s\n", ScreenPath().c_str());
  return 0;
}
