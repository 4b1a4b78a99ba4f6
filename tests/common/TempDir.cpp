#include "tests/common/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace zp::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp makes a new folder that no other test program can have.
  std::string name = (fs::temp_directory_path() / "zp51-test-XXXXXX").string();
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = name;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace zp::test
