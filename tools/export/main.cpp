#include <iostream>
#include <string>
#include <vector>

#include "tools/export/Export.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zp::exporter::RunExport(args, std::cerr);
}
