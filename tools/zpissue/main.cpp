// zpissue: builds an issue of the reader and works its compressed streams.
#include <filesystem>
#include <iostream>

#include "tools/zpissue/Commands.h"

int main(int argc, char** argv) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv[0]);
  return zp::issue::RunCommand(std::vector<std::string>(argv + 1, argv + argc), self, std::cout,
                               std::cerr);
}
