// The project's source tree as the tests see it: ZP51_SOURCE_DIR from the
// test environment, else the tree the test was built from.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace zp::test {

inline std::filesystem::path SourceTree() {
  const char* src = std::getenv("ZP51_SOURCE_DIR");
  return src ? std::filesystem::path(src) : std::filesystem::path(ZP51_SOURCE_DIR_DEFAULT);
}

}  // namespace zp::test
