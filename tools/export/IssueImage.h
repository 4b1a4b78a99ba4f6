// A built issue as zpexport reads it: ZP#51.EXE with the archive at its end
// and the tables (embedded in the executable, or tables.bin beside it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/Tables.h"

namespace zp::exporter {

struct IssueImage {
  IssueTables tables;
  std::vector<uint8_t> image;    // the whole ZP#51.EXE
  std::size_t archiveStart = 0;  // where the archive begins in `image`
  std::span<const uint8_t> Archive() const {
    return std::span<const uint8_t>(image).subspan(archiveStart);
  }
};

// Reads dir/ZP#51.EXE and its tables; nullopt with a one-line `error` when
// the executable cannot be read, has no tables or is too short for its archive.
std::optional<IssueImage> LoadIssueImage(const std::filesystem::path& dir, std::string& error);

// Largest decoded item accepted; decoding stops with an error beyond it, so a
// damaged stream cannot make the export run away.
inline constexpr std::size_t kMaxDecodedItem = 32u << 20;

// Decodes the stream at archive `offset` into `out`; false with `error` set
// when the offset lies outside the archive or the stream does not decode.
bool DecodeItem(std::span<const uint8_t> archive, uint32_t offset, std::vector<uint8_t>& out,
                std::string& error);

}  // namespace zp::exporter
