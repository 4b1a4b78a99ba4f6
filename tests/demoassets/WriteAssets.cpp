// demoassets_write DIR: writes the demo pictures and music under DIR.
#include <cstdio>

#include "tools/demo/DemoAssets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demoassets_write DIR\n");
    return 2;
  }
  zp::demo::WriteDemoArt(argv[1]);
  zp::demo::WriteDemoMusic(argv[1]);
  return 0;
}
