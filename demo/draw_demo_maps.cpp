// Draws the demo pictures as PNG files into the folder given:
//   draw_demo_maps OUT_FOLDER   ->  OUT_FOLDER/krajina.png, OUT_FOLDER/hory.png
// The build turns them into background programs with trakpic. Their sizes
// differ from 1024 x 768 on purpose: one is shrunk, the other enlarged.
#include <cstdio>
#include <string>

#include "demo/demo_maps.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_demo_maps OUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  struct Picture {
    const char* file;
    Canvas (*draw)();
  };
  const Picture kPictures[] = {{"krajina.png", DrawLowlandMap}, {"hory.png", DrawMountainMap}};
  for (const Picture& picture : kPictures) {
    std::string path = folder + "/" + picture.file;
    if (!SavePng(picture.draw(), path)) {
      std::fprintf(stderr, "draw_demo_maps: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
