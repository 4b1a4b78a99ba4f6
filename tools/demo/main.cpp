// zpdemo OUTDIR [MATERIALDIR]: writes the demo issue's source folder.
#include <cstdio>
#include <exception>

#include "tools/demo/DemoIssue.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zpdemo OUTDIR [MATERIALDIR]\n");
    return 2;
  }
  try {
    zp::demo::GenerateDemoSource(argc == 3 ? argv[2] : ZPDEMO_MATERIAL_DIR, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zpdemo: %s\n", e.what());
    return 1;
  }
  return 0;
}
