// The zpissue command line: build, implode, explode, list, web.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zp::issue {

// Runs one command (args without the program name); returns the exit code.
// `self` is the zpissue executable, whose folder holds the default reader.
int RunCommand(const std::vector<std::string>& args, const std::filesystem::path& self,
               std::ostream& out, std::ostream& err);

}  // namespace zp::issue
