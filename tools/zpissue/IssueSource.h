// The issue source folder's contents list (issue.txt), read and checked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zp::issue {

inline constexpr char kIssueListName[] = "issue.txt";

// A file named in issue.txt, with the line that names it for messages.
struct SourceRef {
  std::string path;  // as written, relative to the source folder
  int line = 0;
};

enum class EntryType { Heading, Article, Picture, File, OtherKind };

struct SourceEntry {
  EntryType type = EntryType::Heading;
  uint8_t kind = 0;                                  // the kind byte
  std::array<uint8_t, 31> title{};                   // encoded, space padded
  int line = 0;                                      // 0 for the blank fill-up headings
  SourceRef file;                                    // text, picture or file
  bool hasPictures = false;                          // articles: two picture slots
  bool paragraphs = false;                           // articles: wrapped by the builder
  std::array<std::optional<SourceRef>, 2> pictures;  // A and B; nullopt = placeholder
};

struct IssueSource {
  std::filesystem::path dir;
  SourceRef module1, module2, start1, start2, background;
  std::array<uint8_t, 8> tune1Title{};
  std::array<uint8_t, 12> tune2Title{};
  std::array<uint8_t, 25> composerCredit{};
  std::vector<SourceEntry> entries;  // 320, in contents order
};

class Diagnostics;

// Reads and checks SRC/issue.txt, reporting each refused line to
// `diagnostics`; a refused entry is read as a blank heading.
IssueSource ReadIssueSource(const std::filesystem::path& dir, Diagnostics& diagnostics);

// Converts UTF-8 text to the magazine encoding, padded with spaces to `cells`.
// Throws IssueError (file, line) when it is too long or has a character the
// reader's font lacks.
std::vector<uint8_t> EncodeField(const std::string& text, std::size_t cells,
                                 const std::string& what, const std::string& file, int line);

}  // namespace zp::issue
