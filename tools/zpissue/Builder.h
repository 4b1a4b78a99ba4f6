// The issue builder: an issue source folder to the archive and the tables,
// and those into a copy of the reader executable.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "archive/Tables.h"
#include "implode/Encoder.h"

namespace zp::issue {

struct BuiltIssue {
  IssueTables tables;
  std::vector<uint8_t> archive;
};

class Diagnostics;

// How the items are compressed: the encoder's level, and on how many
// threads (0: one per core). The archive is the same whatever the threads.
struct BuildSettings {
  unsigned level = implode::kSmallestLevel;
  unsigned jobs = 0;
};

// Reads, checks and converts the source folder, reporting every refusal and
// warning to `diagnostics`; the result is whole only when it holds no refusal.
BuiltIssue BuildIssue(const std::filesystem::path& sourceDir, Diagnostics& diagnostics,
                      const BuildSettings& settings = {});
// The same, throwing the first refusal (IssueError, naming file and line).
BuiltIssue BuildIssue(const std::filesystem::path& sourceDir);

// Writes outDir/ZP#51.EXE (the reader image with its table block patched and
// the archive appended, executable) and outDir/tables.bin. Throws
// std::runtime_error when the reader cannot be read or has no table block.
void WriteBuiltIssue(const BuiltIssue& issue, const std::filesystem::path& readerPath,
                     const std::filesystem::path& outDir);

// MasterPalette from the background's 8-bit colour map.
Palette BuildMasterPalette(std::span<const uint8_t> colourMap768);

// Largest decoded items the reader's areas hold (with the 0xFF behind them).
inline constexpr std::size_t kMaxArticleBytes = 65525;
inline constexpr std::size_t kMaxIllustratedArticleBytes = 64999;
inline constexpr std::size_t kMaxInlinePictureBytes = 64989;

}  // namespace zp::issue
