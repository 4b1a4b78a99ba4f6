/*
 * Loads an issue's executable and tables from a folder, works out where the archive starts in
 * those bytes, and unpacks single streams from an archive span. LoadIssueImage fixes the start
 * that IssueImage::Archive() cuts at, and DecodeItem counts its offsets from the beginning of the
 * span it is given. Both hand failures back as text in `error`.
 */
#include "tools/export/IssueImage.h"

#include "base/FileNames.h"
#include "front/start/IssueImageFile.h"
#include "implode/Decoder.h"
#include "tools/zpissue/WholeFile.h"

namespace zp::exporter {

namespace fs = std::filesystem;
using issue::ReadWholeFile;

std::optional<IssueImage> LoadIssueImage(const fs::path& dir, std::string& error) {
  IssueImage issue;
  const fs::path exe = dir / kProgramFileName;
  // tables.bin serves an executable that carries none.
  std::optional<IssueTables> beside;
  // A failed read is no error yet: the executable may carry its own tables.
  if (std::vector<uint8_t> bytes;
      ReadWholeFile(dir / kTablesFileName, bytes, issue::kTableFileLimit))
    beside = ParseTables(bytes);
  if (!front::ReadIssueImage(exe, issue.image, error, beside ? &*beside : nullptr))
    return std::nullopt;
  std::optional<IssueTables> tables = FindTablesInImage(issue.image);
  // Embedded tables win over those of tables.bin.
  if (!tables) tables = std::move(beside);
  if (!tables) {
    error =
        exe.string() + ": no issue tables in it and no readable " + kTablesFileName + " beside it";
    return std::nullopt;
  }
  const int64_t fromEnd = tables->offsets.archiveStartFromEnd;
  const int64_t start = static_cast<int64_t>(issue.image.size()) + fromEnd;
  // The start is stored as a distance back from the end: 1000 bytes with -300 start at 700, while
  // -1200 gives -200 and is refused. This keeps the subspan in Archive() within the image.
  if (fromEnd > 0 || start < 0) {
    error = exe.string() + ": the archive does not fit the file";
    return std::nullopt;
  }
  issue.tables = std::move(*tables);
  issue.archiveStart = static_cast<std::size_t>(start);
  return issue;
}

bool DecodeItem(std::span<const uint8_t> archive, uint32_t offset, std::vector<uint8_t>& out,
                std::string& error) {
  out.clear();
  // Must come before subspan, which is undefined past the end.
  if (offset >= archive.size()) {
    error = "offset " + std::to_string(offset) + " lies outside the archive";
    return false;
  }
  const implode::Result result = implode::Explode(archive.subspan(offset), out, kMaxDecodedItem);
  if (result == implode::Result::Stopped) {
    out.clear();
    error = "the stream at offset " + std::to_string(offset) + " decodes to more than " +
            std::to_string(kMaxDecodedItem) + " bytes";
    return false;
  }
  if (result != implode::Result::Ok) {
    error = "the stream at offset " + std::to_string(offset) + " does not decode (decoder result " +
            std::to_string(static_cast<unsigned>(result)) + ")";
    return false;
  }
  return true;
}

}  // namespace zp::exporter
