#include "tools/zpissue/Commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>

#include "archive/Tables.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"
#include "tools/zpissue/Builder.h"
#include "tools/zpissue/Diagnostics.h"
#include "tools/zpissue/Encoding.h"
#include "tools/zpissue/IssueError.h"
#include "tools/zpissue/ReaderLocation.h"
#include "tools/zpissue/StreamDecode.h"
#include "tools/zpissue/WholeFile.h"
#include "zp51/Version.h"

namespace zp::issue {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: zpissue build SRC OUT [--reader PATH] [--level 1-9] [--jobs N]\n"
    "       zpissue check SRC\n"
    "       zpissue implode [--ascii] [--dict 1024|2048|4096] [--level 1-9] IN OUT\n"
    "       zpissue explode IN OUT\n"
    "       zpissue list DIR\n"
    "       zpissue web ISSUE_DIR OUT [--page DIR]\n";

constexpr char kHelp[] =
    "Builds an issue of the zp51 reader and works its compressed streams.\n"
    "  build SRC OUT     build the issue source folder SRC into OUT/ZP#51.EXE and\n"
    "                    OUT/tables.bin\n"
    "    --reader PATH   the blank reader to build with (default: beside zpissue, in\n"
    "                    its build tree, or where it is installed)\n"
    "    --level N       compression level, 1 (fastest) to 9 (smallest; the default)\n"
    "    --jobs N        compress on N threads (default: one per core); the files\n"
    "                    are the same for any N\n"
    "  check SRC         report every refusal and warning of a source, writing nothing\n"
    "  implode IN OUT    compress IN into the implode format\n"
    "    --ascii         with the coded literals for text\n"
    "    --dict N        a dictionary of 1024, 2048 or 4096 bytes (4096)\n"
    "    --level N       compression level, 1 (fastest) to 9 (smallest; the default)\n"
    "  explode IN OUT    decompress an implode stream\n"
    "  list DIR          the contents table of the issue in DIR\n"
    "  web ISSUE_DIR OUT the browser edition of a built issue (docs/zpissue.md)\n"
    "    --page DIR      the page files to copy beside it\n"
    "  -h, --help        show this help\n"
    "  --version         show the version\n";

int Usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

// A whole number from `lowest` to `highest` written in decimal digits.
std::optional<unsigned> CountOption(const std::string& text, unsigned lowest, unsigned highest) {
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const unsigned value = static_cast<unsigned>(std::stoul(text));
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// "SRC/FILE:LINE: message", one line each, warnings marked.
void PrintProblems(const fs::path& src, const Diagnostics& diagnostics, std::ostream& err) {
  for (const Problem& p : diagnostics.Problems())
    err << (src / p.file).string() << ":" << p.line << ": " << (p.warning ? "warning: " : "")
        << p.message << "\n";
}

// Every problem of a source at once, without writing anything.
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return Usage(err);
  const fs::path src = args[1];
  Diagnostics diagnostics(false);
  try {
    BuildIssue(src, diagnostics);
  } catch (const std::exception& e) {
    err << "zpissue: " << e.what() << "\n";
    return 1;
  }
  PrintProblems(src, diagnostics, err);
  out << src.string() << ": " << diagnostics.Errors()
      << (diagnostics.Errors() == 1 ? " refusal, " : " refusals, ") << diagnostics.Warnings()
      << (diagnostics.Warnings() == 1 ? " warning" : " warnings") << "\n";
  return diagnostics.Errors() > 0 ? 1 : 0;
}

int Build(const std::vector<std::string>& args, const fs::path& self, std::ostream& err) {
  std::vector<std::string> positional;
  std::optional<fs::path> reader;
  BuildSettings settings;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--reader" && i + 1 < args.size()) {
      reader = args[++i];
    } else if (args[i] == "--level" && i + 1 < args.size()) {
      const auto level = CountOption(args[++i], implode::kFastestLevel, implode::kSmallestLevel);
      if (!level) return Usage(err);
      settings.level = *level;
    } else if (args[i] == "--jobs" && i + 1 < args.size()) {
      const auto jobs = CountOption(args[++i], 1, 1024);
      if (!jobs) return Usage(err);
      settings.jobs = *jobs;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return Usage(err);
  if (!reader) {
    std::string error;
    reader = FindReader(ReaderCandidates(self), error);
    if (!reader) {
      err << "zpissue: " << error << "\n";
      return 1;
    }
  }
  const fs::path src = positional[0];
  try {
    Diagnostics diagnostics(false);
    const BuiltIssue issue = BuildIssue(src, diagnostics, settings);
    PrintProblems(src, diagnostics, err);
    if (diagnostics.Errors() > 0) return 1;
    WriteBuiltIssue(issue, *reader, positional[1]);
  } catch (const std::exception& e) {
    err << "zpissue: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int Implode(const std::vector<std::string>& args, std::ostream& err) {
  implode::LiteralMode mode = implode::LiteralMode::Binary;
  unsigned dict = 4096;
  unsigned level = implode::kSmallestLevel;
  std::vector<std::string> positional;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--ascii") {
      mode = implode::LiteralMode::Ascii;
    } else if (args[i] == "--dict" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (v != "1024" && v != "2048" && v != "4096") return Usage(err);
      dict = static_cast<unsigned>(std::stoul(v));
    } else if (args[i] == "--level" && i + 1 < args.size()) {
      const auto chosen = CountOption(args[++i], implode::kFastestLevel, implode::kSmallestLevel);
      if (!chosen) return Usage(err);
      level = *chosen;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return Usage(err);
  // Streams through the encoder piece by piece, so memory does not grow
  // with the file.
  std::ifstream in(positional[0], std::ios::binary);
  if (!in || fs::is_directory(positional[0])) {
    err << positional[0] << ": cannot be read\n";
    return 1;
  }
  std::ofstream out(positional[1], std::ios::binary | std::ios::trunc);
  implode::ImplodeWriter writer(mode, dict, level);
  std::vector<char> piece(64 * 1024);
  std::vector<uint8_t> stream;
  const auto drain = [&] {
    out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    stream.clear();
  };
  while (out) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    writer.Write({reinterpret_cast<const uint8_t*>(piece.data()), got}, stream);
    drain();
  }
  if (in.bad()) {
    err << positional[0] << ": cannot be read\n";
    return 1;
  }
  writer.Finish(stream);
  drain();
  if (!out.flush()) {
    err << positional[1] << ": cannot be written\n";
    return 1;
  }
  return 0;
}

// Where `explode` writes: a regular file (or a new one) gets its bytes beside
// its name first and is replaced only by a complete output; anything else (a
// device, a pipe) is written directly.
class ExplodeOutput {
 public:
  explicit ExplodeOutput(const fs::path& target) : target_(target) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      out_.open(target, std::ios::binary);
      return;
    }
    // A new name beside the target, created here and now (O_EXCL), with the
    // permissions a new file gets or those of the file it replaces.
    const mode_t mode = fs::exists(status) ? static_cast<mode_t>(status.permissions()) : 0666;
    for (int attempt = 0; attempt < 100 && partial_.empty(); ++attempt) {
      const fs::path name = target.string() + ".partial" + std::to_string(getpid()) + "-" +
                            std::to_string(attempt);
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return;
      }
      ::close(fd);
      partial_ = name;
    }
    if (!partial_.empty()) out_.open(partial_, std::ios::binary | std::ios::trunc);
  }
  ~ExplodeOutput() {
    std::error_code ec;
    if (!partial_.empty()) fs::remove(partial_, ec);
  }
  std::ofstream* Stream() { return out_.is_open() ? &out_ : nullptr; }
  // Puts a complete output in place; false when that fails.
  bool Commit() {
    out_.close();
    if (out_.fail()) return false;
    if (partial_.empty()) return true;
    std::error_code ec;
    fs::rename(partial_, target_, ec);
    if (ec) return false;
    partial_.clear();
    return true;
  }

 private:
  fs::path target_;
  fs::path partial_;
  std::ofstream out_;
};

int Explode(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 3) return Usage(err);
  std::ifstream in(args[1], std::ios::binary);
  if (!in || fs::is_directory(args[1])) {
    err << args[1] << ": cannot be read\n";
    return 1;
  }
  ExplodeOutput output(args[2]);
  if (!output.Stream()) {
    err << args[2] << ": cannot be written\n";
    return 1;
  }
  // The decoded bytes go to the file as they come, never all held in memory.
  const StreamOutcome outcome = DecodeToStream(in, output.Stream());
  if (outcome.inputFailed) {
    err << args[1] << ": cannot be read\n";
    return 1;
  }
  if (outcome.result != implode::Result::Ok) {
    err << args[1] << ": not a complete compressed stream (decoder result "
        << static_cast<unsigned>(outcome.result) << ")\n";
    return 1;
  }
  if (outcome.outputFailed || !output.Commit()) {
    err << args[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}

const char* KindName(uint8_t kind) {
  switch (kind) {
    case 0:
      return "heading";
    case 1:
      return "article";
    case 2:
      return "picture";
    case 3:
      return "file";
    default:
      return "other";
  }
}

// Decoded size of the stream at `offset`, or -1 when it does not decode.
long DecodedSize(std::span<const uint8_t> archive, uint32_t offset) {
  if (offset >= archive.size()) return -1;
  const StreamOutcome outcome = DecodeToStream(archive.subspan(offset), nullptr);
  if (outcome.result != implode::Result::Ok) return -1;
  return static_cast<long>(outcome.decodedBytes);
}

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return Usage(err);
  const fs::path dir = args[1];
  std::vector<uint8_t> tableBytes, exe;
  if (!ReadWholeFile(dir / "tables.bin", tableBytes) || !ReadWholeFile(dir / "ZP#51.EXE", exe)) {
    err << dir.string() << ": needs tables.bin and ZP#51.EXE\n";
    return 1;
  }
  const auto tables = ParseTables(tableBytes);
  if (!tables) {
    err << (dir / "tables.bin").string() << ": not a table file\n";
    return 1;
  }
  const int64_t start = static_cast<int64_t>(exe.size()) + tables->offsets.archiveStartFromEnd;
  if (tables->offsets.archiveStartFromEnd > 0 || start < 0) {
    err << (dir / "ZP#51.EXE").string() << ": the archive does not fit the file\n";
    return 1;
  }
  const std::span<const uint8_t> archive = std::span(exe).subspan(static_cast<std::size_t>(start));
  char line[160];
  const auto sizes = [&](uint32_t offset, uint32_t stored) {
    std::snprintf(line, sizeof line, " offset %u stored %u decoded %ld", offset, stored,
                  DecodedSize(archive, offset));
    return std::string(line);
  };
  out << "archive " << archive.size() << " bytes at " << start << " of " << exe.size() << "\n";
  const ArchiveOffsets& o = tables->offsets;
  out << "startPicture2" << sizes(o.startPicture2, o.musicModule1 - o.startPicture2) << "\n";
  out << "musicModule1" << sizes(o.musicModule1, o.musicModule2 - o.musicModule1) << "\n";
  out << "musicModule2" << sizes(o.musicModule2, o.startPicture1 - o.musicModule2) << "\n";
  out << "startPicture1" << sizes(o.startPicture1, o.backgroundPicture - o.startPicture1) << "\n";
  out << "backgroundPicture offset " << o.backgroundPicture << " size "
      << (archive.size() - std::min<std::size_t>(archive.size(), o.backgroundPicture)) << "\n";
  for (std::size_t i = 0; i < kContentsEntries; ++i) {
    const ContentsEntry& e = tables->contents[i];
    const bool blank = e.kind == 0 && std::all_of(e.title.begin(), e.title.end(),
                                                  [](uint8_t b) { return b == ' '; });
    if (blank) continue;
    std::snprintf(line, sizeof line, "%03zu page %zu index %2zu %-7s kind %3u ", i,
                  i / kEntriesPerPage + 1, i % kEntriesPerPage, KindName(e.kind), e.kind);
    std::size_t shown = e.title.size();
    while (shown > 0 && e.title[shown - 1] == ' ') --shown;
    out << line << "\"" << DecodeToUtf8(std::span(e.title).first(shown)) << "\"";
    if (e.kind >= 1 && e.kind <= 3) out << sizes(e.offset, e.storedLength);
    if (e.kind == 1 && e.pictureRef != 0) {
      out << " pictureRef " << e.pictureRef;
      for (unsigned k = 0; k < 2; ++k) {
        const std::size_t r = e.pictureRef - 1 + k;
        if (r >= tables->inlinePictures.size()) continue;
        const InlinePictureRecord& p = tables->inlinePictures[r];
        out << "\n    picture " << static_cast<char>('A' + k) << sizes(p.offset, p.storedLength);
      }
    }
    out << "\n";
  }
  return 0;
}

// The browser edition of a built issue: the page's files (the build's web/
// folder unless --page names another) and the issue's ZP#51.EXE without the
// native program, which the page fetches.
int Web(const std::vector<std::string>& args, const fs::path& self, std::ostream& err) {
  std::vector<std::string> positional;
  fs::path page = self.parent_path() / ".." / ".." / "web";
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--page" && i + 1 < args.size()) {
      page = args[++i];
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return Usage(err);
  const fs::path issueDir = positional[0];
  const fs::path out = positional[1];
  std::error_code ec;
  if (!fs::is_regular_file(page / "index.html", ec) || !fs::is_regular_file(page / "zp51.wasm", ec)) {
    err << "zpissue: no browser edition in " << page.string()
        << " (the build makes it when emscripten is installed)\n";
    return 1;
  }
  std::vector<uint8_t> image;
  if (!ReadWholeFile(issueDir / "ZP#51.EXE", image)) {
    err << "zpissue: cannot read " << (issueDir / "ZP#51.EXE").string() << "\n";
    return 1;
  }
  const auto slim = ReaderlessImage(image);
  if (!slim) {
    err << "zpissue: " << (issueDir / "ZP#51.EXE").string() << " carries no issue\n";
    return 1;
  }
  fs::create_directories(out, ec);
  const bool samePlace = fs::equivalent(page, out, ec);
  if (!samePlace) {
    for (const auto& entry : fs::recursive_directory_iterator(page, ec)) {
      const fs::path relative = entry.path().lexically_relative(page);
      if (relative == "ZP#51.EXE" || relative == "tables.bin") continue;
      if (entry.is_directory()) {
        fs::create_directories(out / relative, ec);
      } else if (!fs::copy_file(entry.path(), out / relative, fs::copy_options::overwrite_existing, ec)) {
        err << "zpissue: cannot write " << (out / relative).string() << "\n";
        return 1;
      }
    }
  }
  if (!ReplaceWholeFile(out / "ZP#51.EXE", *slim)) {
    err << "zpissue: cannot write " << (out / "ZP#51.EXE").string() << "\n";
    return 1;
  }
  std::vector<uint8_t> tables;
  if (ReadWholeFile(issueDir / "tables.bin", tables) && !ReplaceWholeFile(out / "tables.bin", tables)) {
    err << "zpissue: cannot write " << (out / "tables.bin").string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, const fs::path& self, std::ostream& out,
               std::ostream& err) {
  if (args.empty()) return Usage(err);
  const std::string& command = args[0];
  if (command == "-h" || command == "--help") {
    out << kUsage << kHelp;
    return 0;
  }
  if (command == "--version") {
    out << "zpissue (zp51) " << kProjectVersion << "\n";
    return 0;
  }
  if (command == "build") return Build(args, self, err);
  if (command == "check") return Check(args, out, err);
  if (command == "implode") return Implode(args, err);
  if (command == "explode") return Explode(args, err);
  if (command == "list") return List(args, out, err);
  if (command == "web") return Web(args, self, err);
  return Usage(err);
}

}  // namespace zp::issue
