// A built issue written as the export reads it.
#pragma once

#include <filesystem>

#include "tools/zpissue/Builder.h"

namespace zp::test {

// dir/ZP#51.EXE: a stand-in reader image with the tables in its block, then the archive.
void WriteIssue(const issue::BuiltIssue& built, const std::filesystem::path& dir);

}  // namespace zp::test
