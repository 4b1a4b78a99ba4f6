/*
 * Runs the zpissue commands from their arguments to an exit code; those handled here give 0 for
 * success, 1 when the work fails or a source is refused, and 2 when the command line is wrong.
 * RunCommand picks a handler by the first argument, and the handler passes the whole list to
 * ReadArguments, which reports bad options before any file is touched. Implode and Explode write
 * through a file beside the final name and commit it last, so a failed run leaves no partial
 * output there. List and Web read a built issue back.
 */
#include "tools/zpissue/Commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

#include "archive/Tables.h"
#include "base/FileNames.h"
#include "front/start/IssueImageFile.h"
#include "front/start/OptionReader.h"
#include "front/start/ReaderCommandLine.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"
#include "tools/zpissue/Background.h"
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

// Goes to the error stream after a wrong command line, and to normal output ahead of the longer
// help when that is asked for.
constexpr char kUsage[] =
    "usage: zpissue build SRC OUT [--reader PATH] [--level 1-9] [--jobs N]\n"
    "       zpissue check SRC\n"
    "       zpissue background IN.png OUT.png\n"
    "       zpissue implode [--ascii] [--dict 1024|2048|4096] [--level 1-9] IN OUT\n"
    "       zpissue explode IN OUT\n"
    "       zpissue list DIR\n"
    "       zpissue web ISSUE_DIR OUT [--page DIR]\n";

// Put together at run time because the two output file names come from their shared constants.
std::string Help() {
  return "Builds an issue of the zp51 reader and works its compressed streams.\n"
         "  build SRC OUT     build the issue source folder SRC into OUT/" +
         std::string(kProgramFileName) +
         " and\n"
         "                    OUT/" +
         kTablesFileName +
         "\n"
         "    --reader PATH   the blank reader to build with (default: beside zpissue, in\n"
         "                    its build tree, or where it is installed)\n"
         "    --level N       compression level, 1 (fastest) to 9 (smallest; the default)\n"
         "    --jobs N        compress on N threads (default: one per core); the files\n"
         "                    are the same for any N\n"
         "  check SRC         report every refusal and warning of a source, writing nothing\n"
         "  background IN.png OUT.png\n"
         "                    make any 640x480 picture a background the reader draws on\n"
         "                    readably (docs/issue-source.md)\n"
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
}

// Returns the exit code for a wrong command line, so a caller can print and return in one
// statement.
int Usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

// Reads a command's arguments after its name: `known` takes the options the
// command has (and returns true for each), the rest must be `count`
// positional arguments. False, with the problem and the usage printed, for an
// unknown option, a missing or bad value, or another count.
// An option's value that must be a whole number from low to high; a bad one
// fails the options with its name and the range.
void ReadBounded(front::OptionReader& options, const std::string& name, const std::string& value,
                 int low, int high, unsigned& out) {
  // A refused value leaves `out` as it was. For --jobs, '0' is refused with "(1 to 1024)": the
  // default of one thread per core is had by leaving the option out.
  const auto number = front::ParseBoundedInt(value, low, high);
  if (number)
    out = static_cast<unsigned>(*number);
  else
    options.Fail("bad value for " + name + ": '" + value + "' (" + std::to_string(low) + " to " +
                 std::to_string(high) + ")");
}

// `args[0]` must be the command's name: it is skipped when reading and used in the message about a
// wrong count. Positional arguments are appended, so callers pass an empty vector.
bool ReadArguments(const std::vector<std::string>& args, std::size_t count,
                   std::vector<std::string>& positional, std::ostream& err,
                   const std::function<bool(front::OptionReader&)>& known = {}) {
  front::OptionReader options(args, 1);
  while (options.Next()) {
    // The command's own options are tried first; what it does not claim is either an unknown
    // option or a positional argument.
    if (known && known(options)) continue;
    if (options.IsOption()) {
      options.RejectUnknown();
    } else {
      positional.push_back(options.Argument());
    }
  }
  // The count is checked only when nothing failed before, so a bad option is not hidden behind a
  // complaint about the number of arguments.
  if (!options.Failed() && positional.size() != count) {
    options.Fail(args[0] + " takes " + std::to_string(count) +
                 (count == 1 ? " argument" : " arguments"));
  }
  if (!options.Failed()) return true;
  err << "zpissue: " << options.Error() << "\n";
  Usage(err);
  return false;
}

// Opens the two ends of implode or explode: the input a regular file (a FIFO
// or device is refused before it is opened, so nothing waits on it), the
// output written beside its name, never the input itself (which it would
// replace with its own compressed form) nor through a link, FIFO or device.
bool OpenEnds(const fs::path& in, const fs::path& out, std::ifstream& input,
              machine::FileBesideName& output, std::ostream& err) {
  std::error_code ec;
  // With an error code this returns false for a missing path instead of throwing, so both cases
  // share one message.
  if (!fs::is_regular_file(in, ec)) {
    err << in.string() << ": cannot be read (not a regular file)\n";
    return false;
  }
  // Tested before the output is created, while both names still stand for the files the user
  // meant.
  if (SameFile(in, out)) {
    err << out.string() << ": is the input itself\n";
    return false;
  }
  input.open(in, std::ios::binary);
  if (!input) {
    err << in.string() << ": cannot be read\n";
    return false;
  }
  // Last step, so a refused or unreadable input creates no output file.
  if (!output.Create(out)) {
    err << out.string() << ": cannot be written (only a regular file or a new name)\n";
    return false;
  }
  return true;
}

// "SRC/FILE:LINE: message", one line each, warnings marked; a problem of a
// file as a whole (line 0) is "SRC/FILE: message".
void PrintProblems(const fs::path& src, const Diagnostics& diagnostics, std::ostream& err) {
  for (const Problem& p : diagnostics.Problems()) {
    err << (src / p.file).string();
    if (p.line > 0) err << ":" << p.line;
    err << ": " << (p.warning ? "warning: " : "") << p.message << "\n";
  }
}

// Every problem of a source at once, without writing anything.
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  if (!ReadArguments(args, 1, positional, err)) return 2;
  const fs::path src = positional[0];
  // False makes the diagnostics collect refusals instead of throwing the first, so one run can
  // show many.
  Diagnostics diagnostics(false);
  try {
    BuildIssue(src, diagnostics);
  } catch (const std::exception& e) {
    // Reached by failures that are not recorded as refusals; the collected problems are then not
    // printed.
    err << "zpissue: " << e.what() << "\n";
    return 1;
  }
  PrintProblems(src, diagnostics, err);
  out << src.string() << ": " << diagnostics.Errors()
      << (diagnostics.Errors() == 1 ? " refusal, " : " refusals, ") << diagnostics.Warnings()
      << (diagnostics.Warnings() == 1 ? " warning" : " warnings") << "\n";
  // Warnings alone still count as success.
  return diagnostics.Errors() > 0 ? 1 : 0;
}

int Build(const std::vector<std::string>& args, const fs::path& self, std::ostream& err) {
  std::vector<std::string> positional;
  std::optional<fs::path> reader;
  BuildSettings settings;
  std::string value;
  // The lambda answers whether the option is one of this command's, not whether its value is good.
  // A bad value is marked with Fail and still returns true; false would have it treated as an
  // unknown option.
  if (!ReadArguments(args, 2, positional, err, [&](front::OptionReader& options) {
        if (options.Valued("--reader", value)) {
          reader = value;
        } else if (options.Valued("--level", value)) {
          ReadBounded(options, "--level", value, implode::kFastestLevel, implode::kSmallestLevel,
                      settings.level);
        } else if (options.Valued("--jobs", value)) {
          ReadBounded(options, "--jobs", value, 1, 1024, settings.jobs);
        } else {
          return false;
        }
        return true;
      })) {
    return 2;
  }
  // The reader is found before the source is built, so a missing one is reported without waiting
  // for the compression.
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
    // Printed before the refusals are counted, so that warnings also show when the build succeeds.
    PrintProblems(src, diagnostics, err);
    // With a refusal recorded the issue may be incomplete, so it must not reach WriteBuiltIssue.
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
  std::string value;
  if (!ReadArguments(args, 2, positional, err, [&](front::OptionReader& options) {
        if (options.Switch("--ascii")) {
          mode = implode::LiteralMode::Ascii;
        } else if (options.Valued("--dict", value)) {
          // Compared as text, so only these exact spellings pass ("04096" does not) and the
          // conversion below cannot throw.
          if (value == "1024" || value == "2048" || value == "4096") {
            dict = static_cast<unsigned>(std::stoul(value));
          } else {
            options.Fail("bad value for --dict: '" + value + "' (1024, 2048 or 4096)");
          }
        } else if (options.Valued("--level", value)) {
          ReadBounded(options, "--level", value, implode::kFastestLevel, implode::kSmallestLevel,
                      level);
        } else {
          return false;
        }
        return true;
      })) {
    return 2;
  }
  // Streams through the encoder piece by piece, so memory does not grow
  // with the file.
  const fs::path inPath = positional[0], outPath = positional[1];
  std::ifstream in;
  machine::FileBesideName file;
  if (!OpenEnds(inPath, outPath, in, file, err)) return 1;
  // The buffer refers to `file` and the stream to the buffer. Declared in this order they are
  // destroyed in reverse, so neither outlives what it uses.
  machine::BesideNameBuffer buffer(file);
  std::ostream out(&buffer);
  implode::ImplodeWriter writer(mode, dict, level);
  std::vector<char> piece(64 * 1024);
  std::vector<uint8_t> stream;
  // Writes what the encoder has produced and empties `stream`, so no byte is written twice and the
  // buffer does not grow with the input.
  const auto drain = [&] {
    out.write(reinterpret_cast<const char*>(stream.data()),
              static_cast<std::streamsize>(stream.size()));
    stream.clear();
  };
  // Stops early once writing fails; the flush check after the loop then reports it.
  while (out) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last piece is usually short and puts the stream in a failed state, so the byte count
    // decides, not the state. A file of 100000 bytes gives 65536, then 34464, then 0.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    writer.Write({reinterpret_cast<const uint8_t*>(piece.data()), got}, stream);
    drain();
  }
  // Only `bad` means a real read error here; `fail` is also set by reaching the end of the file.
  if (in.bad()) {
    err << inPath.string() << ": cannot be read\n";
    return 1;
  }
  // Needed once after the last piece, also for an empty input, to complete the compressed stream.
  writer.Finish(stream);
  drain();
  // The flush comes first so that the last bytes are in the file before it takes its final name. A
  // failed flush skips the commit.
  if (!out.flush() || !file.Commit()) {
    err << outPath.string() << ": cannot be written\n";
    return 1;
  }
  return 0;
}

int Explode(const std::vector<std::string>& args, std::ostream& err) {
  std::vector<std::string> positional;
  if (!ReadArguments(args, 2, positional, err)) return 2;
  const fs::path inPath = positional[0], outPath = positional[1];
  std::ifstream in;
  machine::FileBesideName file;
  if (!OpenEnds(inPath, outPath, in, file, err)) return 1;
  machine::BesideNameBuffer buffer(file);
  std::ostream out(&buffer);
  // The decoded bytes go to the file as they come, never all held in memory;
  // the file takes its name only once the whole stream is decoded.
  const StreamOutcome outcome = DecodeToStream(in, &out);
  // Tested before the decoder's result, so a read error is reported as such and not as a damaged
  // stream.
  if (outcome.inputFailed) {
    err << inPath.string() << ": cannot be read\n";
    return 1;
  }
  if (outcome.result != implode::Result::Ok) {
    err << inPath.string() << ": not a complete compressed stream (decoder result "
        << static_cast<unsigned>(outcome.result) << ")\n";
    return 1;
  }
  // A failed write short-circuits the commit, so the output name is never given to a partial file.
  if (outcome.outputFailed || !file.Commit()) {
    err << outPath.string() << ": cannot be written\n";
    return 1;
  }
  return 0;
}

const char* KindName(uint8_t kind) {
  switch (kind) {
    case 0: return "heading";
    case 1: return "article";
    case 2: return "picture";
    case 3: return "file";
    default: return "other";
  }
}

// Decoded size of the stream at `offset`, or -1 when it does not decode.
long DecodedSize(std::span<const uint8_t> archive, uint32_t offset) {
  // Keeps `subspan` within the archive; an offset right at the end has no stream either.
  if (offset >= archive.size()) return -1;
  // No output is given: the stream is decoded only to check it and count its bytes.
  const StreamOutcome outcome = DecodeToStream(archive.subspan(offset), nullptr);
  if (outcome.result != implode::Result::Ok) return -1;
  return static_cast<long>(outcome.decodedBytes);
}

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  if (!ReadArguments(args, 1, positional, err)) return 2;
  const fs::path dir = positional[0];
  std::vector<uint8_t> tableBytes, exe;
  if (!ReadWholeFile(dir / kTablesFileName, tableBytes, kTableFileLimit)) {
    err << dir.string() << ": needs " << kTablesFileName << " and " << kProgramFileName << "\n";
    return 1;
  }
  const auto tables = ParseTables(tableBytes);
  if (!tables) {
    err << (dir / kTablesFileName).string() << ": not a table file\n";
    return 1;
  }
  if (std::string error; !front::ReadIssueImage(dir / kProgramFileName, exe, error, &*tables)) {
    err << "zpissue: " << error << "\n";
    return 1;
  }
  // The archive start is stored relative to the end of the file, as zero or a negative number.
  // With a file of 500000 bytes and -120000 it is 380000. The signed 64-bit sum lets a start
  // before the file show as negative.
  const int64_t start = static_cast<int64_t>(exe.size()) + tables->offsets.archiveStartFromEnd;
  // Both tests together keep the start between 0 and the file size, as `subspan` below requires.
  if (tables->offsets.archiveStartFromEnd > 0 || start < 0) {
    err << (dir / kProgramFileName).string() << ": the archive does not fit the file\n";
    return 1;
  }
  const std::span<const uint8_t> archive = std::span(exe).subspan(static_cast<std::size_t>(start));
  char line[160];
  // Returns a copy because `line` is shared with the contents rows below and overwritten by each
  // call.
  const auto sizes = [&](uint32_t offset, uint32_t stored) {
    std::snprintf(line, sizeof line, " offset %u stored %u decoded %ld", offset, stored,
                  DecodedSize(archive, offset));
    return std::string(line);
  };
  out << "archive " << archive.size() << " bytes at " << start << " of " << exe.size() << "\n";
  const ArchiveOffsets& o = tables->offsets;
  // These items have no stored length in the tables, so it is taken as the distance to the next
  // offset: offsets 1000 and 5000 give 4000. The rows therefore follow the archive's order.
  out << "startPicture2" << sizes(o.startPicture2, o.musicModule1 - o.startPicture2) << "\n";
  out << "musicModule1" << sizes(o.musicModule1, o.musicModule2 - o.musicModule1) << "\n";
  out << "musicModule2" << sizes(o.musicModule2, o.startPicture1 - o.musicModule2) << "\n";
  out << "startPicture1" << sizes(o.startPicture1, o.backgroundPicture - o.startPicture1) << "\n";
  // The background has no successor and is counted to the end of the archive. The `min` shows 0
  // for an offset beyond it instead of wrapping around.
  out << "backgroundPicture offset " << o.backgroundPicture << " size "
      << (archive.size() - std::min<std::size_t>(archive.size(), o.backgroundPicture)) << "\n";
  for (std::size_t i = 0; i < kContentsEntries; ++i) {
    const ContentsEntry& e = tables->contents[i];
    // Kind 0 is also a heading, so an entry is skipped only when its title is all spaces too.
    const bool blank = e.kind == 0 && std::all_of(e.title.begin(), e.title.end(),
                                                  [](uint8_t b) { return b == ' '; });
    if (blank) continue;
    // Pages count from 1 but the index within a page from 0, so the first entry of the second page
    // shows as page 2 index 0.
    std::snprintf(line, sizeof line, "%03zu page %zu index %2zu %-7s kind %3u ", i,
                  i / kEntriesPerPage + 1, i % kEntriesPerPage, KindName(e.kind), e.kind);
    // Titles are padded with spaces; the padding is cut before decoding so the closing quote
    // follows the text.
    std::size_t shown = e.title.size();
    while (shown > 0 && e.title[shown - 1] == ' ') --shown;
    // `line` is printed here before any call of `sizes`, which would overwrite it.
    out << line << "\"" << DecodeToUtf8(std::span(e.title).first(shown)) << "\"";
    if (e.kind >= 1 && e.kind <= 3) out << sizes(e.offset, e.storedLength);
    if (e.kind == 1 && e.pictureRef != 0) {
      out << " pictureRef " << e.pictureRef;
      for (unsigned k = 0; k < 2; ++k) {
        // `pictureRef` counts from 1, with 0 for none, and names the first of two neighbouring
        // records: 5 gives records 4 and 5, shown as pictures A and B.
        const std::size_t r = e.pictureRef - 1 + k;
        // The second record can lie past the end of the table, so it is checked on its own.
        if (r >= tables->inlinePictures.size()) continue;
        const InlinePictureRecord& p = tables->inlinePictures[r];
        out << "\n    picture " << static_cast<char>('A' + k) << sizes(p.offset, p.storedLength);
      }
    }
    out << "\n";
  }
  return 0;
}

// The browser edition of a built issue: the page's files (installed with
// zpissue, unless --page names others) and the issue's ZP#51.EXE without the
// native program, which the page fetches.
int Web(const std::vector<std::string>& args, const fs::path& self, std::ostream& err) {
  std::vector<std::string> positional;
  std::optional<fs::path> page;
  std::string value;
  if (!ReadArguments(args, 2, positional, err, [&](front::OptionReader& options) {
        if (!options.Valued("--page", value)) return false;
        page = value;
        return true;
      })) {
    return 2;
  }
  const fs::path issueDir = positional[0];
  const fs::path out = positional[1];
  std::error_code ec;
  std::string error;
  // The usual places are searched only without --page; a folder from either route must still pass
  // IsWebPage.
  if (!page) page = FindWebPage(WebPageCandidates(self), error);
  if (!page) {
    err << "zpissue: " << error << "\n";
    return 1;
  }
  if (!IsWebPage(*page)) {
    err << "zpissue: no browser edition in " << page->string() << "\n";
    return 1;
  }
  // The slim image is written under the same file name, so without this test it would replace the
  // issue's full executable.
  if (SameFile(issueDir / kProgramFileName, out / kProgramFileName)) {
    err << "zpissue: " << out.string() << " is the issue's own folder\n";
    return 1;
  }
  std::vector<uint8_t> image;
  if (std::string error; !front::ReadIssueImage(issueDir / kProgramFileName, image, error)) {
    err << "zpissue: " << error << "\n";
    return 1;
  }
  const auto slim = ReaderlessImage(image);
  if (!slim) {
    err << "zpissue: " << (issueDir / kProgramFileName).string() << " carries no issue\n";
    return 1;
  }
  fs::create_directories(out, ec);
  // When the output is the page folder itself its files are already in place and are not copied.
  // If the comparison fails it gives false and the copy is made.
  const bool samePlace = fs::equivalent(*page, out, ec);
  if (!samePlace) {
    for (const auto& entry : fs::recursive_directory_iterator(*page, ec)) {
      // Keeps the subfolders: a/b.js in the page folder becomes a/b.js under `out`.
      const fs::path relative = entry.path().lexically_relative(*page);
      // An issue lying at the top of the page folder is not part of the page; copying it could
      // leave its tables beside another issue's program.
      if (relative == kProgramFileName || relative == kTablesFileName) continue;
      // Each page file is put in place whole, never through a link planted
      // at its name or at a folder on its way.
      std::vector<uint8_t> bytes;
      // The iterator visits a folder before its contents, so the folder is made before the files
      // that go into it. The read must succeed before the target is replaced.
      const bool written = entry.is_directory(ec)
                               ? MakeFolder(out / relative)
                               : ReadWholeFile(entry.path(), bytes, front::kReaderProgramLimit) &&
                                     ReplaceWholeFile(out / relative, bytes);
      if (!written) {
        err << "zpissue: cannot write " << (out / relative).string() << "\n";
        return 1;
      }
    }
  }
  if (!ReplaceWholeFile(out / kProgramFileName, *slim)) {
    err << "zpissue: cannot write " << (out / kProgramFileName).string() << "\n";
    return 1;
  }
  std::vector<uint8_t> tables;
  // The table file is optional here: one that cannot be read is passed over, but one that was read
  // must also be written.
  if (ReadWholeFile(issueDir / kTablesFileName, tables, kTableFileLimit) &&
      !ReplaceWholeFile(out / kTablesFileName, tables)) {
    err << "zpissue: cannot write " << (out / kTablesFileName).string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

// Handlers get the whole list including the command name. Only build and web take `self`, to look
// for the blank reader or the page files near it.
int RunCommand(const std::vector<std::string>& args, const fs::path& self, std::ostream& out,
               std::ostream& err) {
  if (args.empty()) return Usage(err);
  const std::string& command = args[0];
  if (command == "-h" || command == "--help") {
    out << kUsage << Help();
    return 0;
  }
  if (command == "--version") {
    out << "zpissue (zp51) " << kProjectVersion << "\n";
    return 0;
  }
  if (command == "build") return Build(args, self, err);
  if (command == "check") return Check(args, out, err);
  if (command == "background") return BackgroundCommand(args, out, err);
  if (command == "implode") return Implode(args, err);
  if (command == "explode") return Explode(args, err);
  if (command == "list") return List(args, out, err);
  if (command == "web") return Web(args, self, err);
  err << "zpissue: " << (command.starts_with("-") ? "unknown option: " : "unknown command: ")
      << command << "\n";
  return Usage(err);
}

}  // namespace zp::issue
