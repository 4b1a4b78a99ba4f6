/*
 * Turns issue.txt into an IssueSource in which an entry's place in the vector decides its contents
 * page. Read takes the file line by line and hands each statement to Diagnostics::Try; Statement
 * splits it at '|' and passes it to Page, Setting or Entry. These share the current line, the
 * current page and the source being filled, and refuse bad input by throwing IssueError through
 * Fail or EncodeField. Settings have to come before the first page, and pages in ascending order.
 * Blank headings take the place of skipped rows and refused entries, so later entries keep their
 * position.
 */
#include "tools/zpissue/IssueSource.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "archive/DosFileName.h"
#include "archive/OwnFileNames.h"
#include "base/FileNames.h"
#include "tools/zpissue/Diagnostics.h"
#include "tools/zpissue/Encoding.h"
#include "tools/zpissue/IssueError.h"
#include "tools/zpissue/SourceFile.h"
#include "ui/ScreenLayout.h"

namespace zp::issue {
namespace {

// Room for an 8.3 name: 8 + 1 for the dot + 3.
constexpr std::size_t kFileNameCells = 12;

// Also drops the '\r' that std::getline leaves on lines ending in CR LF.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The result has at least one field, so callers may read f[0] unchecked. Empty fields are kept:
// "article | Title |" gives three, the last one empty. There is no escape for '|', so a title
// cannot contain it.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const auto bar = line.find('|', start);
    fields.push_back(Trim(line.substr(start, bar == std::string::npos ? bar : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

class Parser {
 public:
  // The tune titles and the credit are optional settings; filled here, they stay blank rather than
  // zero bytes when issue.txt leaves them out.
  Parser(const std::filesystem::path& dir, Diagnostics& diagnostics) : diagnostics_(diagnostics) {
    source_.dir = dir;
    source_.tune1Title.fill(' ');
    source_.tune2Title.fill(' ');
    source_.composerCredit.fill(' ');
  }

  // Moves source_ out at the end, so a Parser is good for one call.
  IssueSource Read() {
    std::vector<uint8_t> bytes;
    if (const std::string error = ReadSourceFile(source_.dir, kIssueListName, kListLimit, bytes);
        !error.empty()) {
      diagnostics_.Error(IssueError(kIssueListName, 0, error));
      // Even without a list the caller gets the full set of entries, all blank headings.
      FillPages(kPages);
      return std::move(source_);
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // Set before the statement runs, because Fail, Ref and the entries take their line number
      // from it.
      line_ = number;
      const std::string text = Trim(line);
      // '#' starts a comment only at the beginning of a line; within a title it is an ordinary
      // character.
      if (text.empty() || text[0] == '#') continue;
      diagnostics_.Try([&] { Statement(text); });
    }
    line_ = number;
    // Reported directly instead of thrown, so that one run names each missing setting. They have
    // no line of their own and get the number of the last line read.
    for (auto [ref, name] : {std::pair{&source_.module1, "module1"},
                             {&source_.module2, "module2"},
                             {&source_.start1, "start1"},
                             {&source_.start2, "start2"},
                             {&source_.background, "background"}})
      if (ref->path.empty())
        diagnostics_.Error(
            IssueError(kIssueListName, line_,
                       std::string("the setting '") + name + "' is missing" + OneTuneHint(ref)));
    FillPages(kPages);
    return std::move(source_);
  }

 private:
  static constexpr int kPages = static_cast<int>(kContentsPages);
  static constexpr std::size_t kPerPage = kEntriesPerPage;

  // An issue with one tune names its file for both modules.
  std::string OneTuneHint(const SourceRef* missing) const {
    // Compares addresses, so the argument has to point at the member of source_ itself, not at a
    // copy.
    if (missing == &source_.module2 && !source_.module1.path.empty())
      return "; name the same file for module2 to use one tune";
    if (missing == &source_.module1 && !source_.module2.path.empty())
      return "; name the same file for module1 to use one tune";
    return {};
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw IssueError(kIssueListName, line_, message);
  }

  void Statement(const std::string& text) {
    const std::vector<std::string> f = SplitFields(text);
    const std::string& word = f[0];
    // A 'page' line with further fields is not taken here; it falls through to Entry, which
    // refuses it as an unknown statement.
    if (word.rfind("page", 0) == 0 && f.size() == 1) return Page(word);
    if (IsSetting(word)) return Setting(f);
    if (page_ == 0) Fail("'" + word + "' before the first 'page'");
    Entry(f);
  }

  static bool IsSetting(const std::string& w) {
    return w == "module1" || w == "module2" || w == "start1" || w == "start2" ||
           w == "background" || w == "tune1" || w == "tune2" || w == "credit";
  }

  void Page(const std::string& word) {
    int n = 0;
    // "page 3" leaves " 3", whose blank the stream skips. The eof test refuses anything after the
    // number, as in "page 3x".
    std::istringstream num(word.substr(4));
    if (!(num >> n) || !num.eof() || n < 1 || n > kPages) Fail("'page' needs a number 1 to 8");
    if (n <= page_)
      Fail("page " + std::to_string(n) + " comes after page " + std::to_string(page_));
    // Completes the pages before n, so the next entry lands on the first row of page n: for page 3
    // that is index 2 * 40 = 80. A page number that was left out becomes a blank page.
    FillPages(n - 1);
    page_ = n;
  }

  // Fills up with blank headings to the end of page `pages`.
  void FillPages(int pages) {
    // Only ever adds, so a call for pages that are already full changes nothing.
    while (source_.entries.size() < static_cast<std::size_t>(pages) * kPerPage) {
      SourceEntry blank;
      blank.title.fill(' ');
      source_.entries.push_back(blank);
    }
  }

  void Setting(const std::vector<std::string>& f) {
    if (page_ != 0) Fail("the setting '" + f[0] + "' must come before the first 'page'");
    if (f.size() != 2 || f[1].empty()) Fail("'" + f[0] + "' takes one value");
    // The name is recorded before the value is encoded, so a second line for the same setting is
    // refused even if the first one failed in EncodeField.
    if (!seen_.insert(f[0]).second) Fail("the setting '" + f[0] + "' is given twice");
    const std::string& v = f[1];
    if (f[0] == "module1") source_.module1 = {v, line_};
    if (f[0] == "module2") source_.module2 = {v, line_};
    if (f[0] == "start1") source_.start1 = {v, line_};
    if (f[0] == "start2") source_.start2 = {v, line_};
    if (f[0] == "background") source_.background = {v, line_};
    if (f[0] == "tune1")
      Copy(source_.tune1Title, EncodeField(v, 8, "tune 1 title", kIssueListName, line_));
    if (f[0] == "tune2")
      Copy(source_.tune2Title, EncodeField(v, 12, "tune 2 title", kIssueListName, line_));
    if (f[0] == "credit")
      Copy(source_.composerCredit, EncodeField(v, 25, "credit", kIssueListName, line_));
  }

  // Does not check sizes: `from` must have at most N bytes. EncodeField returns exactly the number
  // of cells asked for, so that number must match the array.
  template <std::size_t N>
  static void Copy(std::array<uint8_t, N>& to, const std::vector<uint8_t>& from) {
    std::copy(from.begin(), from.end(), to.begin());
  }

  void Entry(const std::vector<std::string>& f) {
    // Stands outside the try below: a surplus entry must not leave a blank heading, which would
    // take the first row of the next page.
    if (source_.entries.size() >= static_cast<std::size_t>(page_) * kPerPage)
      Fail("page " + std::to_string(page_) + " has more than 40 entries");
    // A refused entry still takes its place, so the ones after it keep theirs.
    try {
      source_.entries.push_back(ReadEntry(f));
    } catch (const IssueError&) {
      SourceEntry blank;
      blank.title.fill(' ');
      source_.entries.push_back(blank);
      // Passed on so that the line is still reported.
      throw;
    }
  }

  SourceEntry ReadEntry(const std::vector<std::string>& f) {
    SourceEntry e;
    e.line = line_;
    e.title.fill(' ');
    const std::string& word = f[0];
    // Reads f[1], so call it only after the number of fields has been checked.
    const auto title = [&] {
      Copy(e.title, EncodeField(f[1], kTitleCells, "title", kIssueListName, line_));
    };
    if (word == "heading") {
      if (f.size() > 2) Fail("'heading' takes at most a title");
      if (f.size() == 2) title();
    } else if (word == "article" || word == "article wrapped") {
      // Pictures come as a pair or not at all. A '-' leaves its slot empty: "article | T | a.txt |
      // - | b.cel" sets only picture B.
      if (f.size() != 3 && f.size() != 5)
        Fail("'" + word + "' takes a title and a text, and optionally pictures A and B");
      e.type = EntryType::Article;
      e.paragraphs = word == "article wrapped";
      e.kind = 1;
      title();
      e.file = Ref(f[2]);
      if (f.size() == 5) {
        e.hasPictures = true;
        for (int k = 0; k < 2; ++k)
          if (f[3 + k] != "-") e.pictures[k] = Ref(f[3 + k]);
      }
    } else if (word == "picture" || word == "file") {
      if (f.size() != 3) Fail("'" + word + "' takes a title and a file");
      e.type = word == "picture" ? EntryType::Picture : EntryType::File;
      e.kind = word == "picture" ? 2 : 3;
      title();
      e.file = Ref(f[2]);
      if (e.type == EntryType::File) CheckFileTitle(e.title);
    } else if (word.rfind("kind ", 0) == 0) {
      int n = -1;
      std::istringstream num(word.substr(5));
      if (!(num >> n) || !num.eof() || n < 0 || n > 255) Fail("'kind' needs a number 0 to 255");
      // These kinds need a file, which this form has no field for. Kind 0 is accepted and gives
      // the same entry as 'heading'.
      if (n >= 1 && n <= 3)
        Fail("kind " + std::to_string(n) + " stores an item: use article, picture or file");
      if (f.size() > 2) Fail("'kind' takes at most a title");
      e.type = n == 0 ? EntryType::Heading : EntryType::OtherKind;
      e.kind = static_cast<uint8_t>(n);
      if (f.size() == 2) title();
    } else {
      Fail("unknown statement '" + word + "'");
    }
    return e;
  }

  // Checks only that a name is given, not that the file exists. An empty picture field is
  // therefore an error, unlike '-'.
  SourceRef Ref(const std::string& path) {
    if (path.empty()) Fail("a file name is missing");
    return {path, line_};
  }

  // The reader writes a File entry to the file named by the title's first
  // 12 characters, so they must be a DOS file name padded with spaces.
  void CheckFileTitle(const std::array<uint8_t, 31>& title) const {
    std::string name(title.begin(), title.begin() + kFileNameCells);
    // For a blank name find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole string
    // is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!IsDosFileName(name))
      Fail(
          "the first 12 characters of a file entry's title must be a file name DOS could create "
          "(8.3, DOS's characters, no leading dot, no device name such as CON or LPT1, no path), "
          "followed by spaces");
    if (IsOwnFileName(name))
      Fail("a file entry named " + name +
           " would overwrite one of the reader's own files (the program, " + kTablesFileName +
           ", the configuration, a module or a save)");
  }

  Diagnostics& diagnostics_;
  IssueSource source_;
  // The line being read, counted from 1; 0 until the first one.
  int line_ = 0;
  // 0 until the first 'page' statement, which is how Statement and Setting tell the two parts of
  // the list apart.
  int page_ = 0;
  std::set<std::string> seen_;
};

}  // namespace

// Works in characters, not UTF-8 bytes: a two-byte letter takes one cell. Malformed UTF-8 ends the
// work at once, while missing characters are collected so that one message names them all.
std::vector<uint8_t> EncodeField(const std::string& text, std::size_t cells,
                                 const std::string& what, const std::string& file, int line) {
  std::vector<uint8_t> out;
  MissingCharacters missing;
  std::size_t pos = 0, column = 0;
  while (pos < text.size()) {
    const auto c = NextCodePoint(text, pos);
    if (!c) throw IssueError(file, line, what + ": not valid UTF-8");
    ++column;
    const auto b = EncodeChar(*c);
    // 0x01, 0x02 and 0xFD are drawing codes, not characters.
    if (!b || *b == 0x01 || *b == 0x02 || *b == 0xFD) {
      missing.Add(*c, column);
      continue;
    }
    out.push_back(*b);
  }
  // Tested before the length, because `out` lacks the missing characters and its size would be too
  // small.
  if (!missing.Empty()) throw IssueError(file, line, what + ": " + missing.Message());
  if (out.size() > cells)
    throw IssueError(file, line,
                     what + " is " + std::to_string(out.size()) + " characters long, more than " +
                         std::to_string(cells));
  out.resize(cells, ' ');
  return out;
}

IssueSource ReadIssueSource(const std::filesystem::path& dir, Diagnostics& diagnostics) {
  return Parser(dir, diagnostics).Read();
}

}  // namespace zp::issue
