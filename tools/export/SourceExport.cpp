/*
 * Takes a built issue apart into source files and a list that names them, then proves the result
 * by building it again. ExportSource loads the issue and makes the folders; SourceExporter writes
 * the items and adds a line for each to the list as it goes. Trouble with an item does not stop
 * the export: it is collected in one list of problems, which decides whether the rebuild is tried
 * and what the exit code is. The rebuild reads the output folder, so it has to come after the last
 * source file is written.
 */
#include "tools/export/SourceExport.h"

#include <algorithm>
#include <sstream>

#include "base/FileNames.h"
#include "tools/export/Html.h"
#include "tools/export/IssueImage.h"
#include "tools/zpissue/ArticleText.h"
#include "tools/zpissue/Builder.h"
#include "tools/zpissue/Encoding.h"
#include "tools/zpissue/Images.h"
#include "tools/zpissue/IssueError.h"
#include "tools/zpissue/IssueSource.h"
#include "tools/zpissue/WholeFile.h"

namespace zp::exporter {
namespace {

namespace fs = std::filesystem;

constexpr char kProblemsName[] = "WONT-BUILD.txt";

// Trims the padding while the field is still bytes, then decodes the rest; a field of nothing but
// spaces gives an empty text.
std::string RightTrimmed(std::span<const uint8_t> field) {
  std::size_t n = field.size();
  while (n > 0 && field[n - 1] == ' ') --n;
  return issue::DecodeToUtf8(field.first(n));
}

// What the builder does with a field of issue.txt: trims it and encodes it
// into `cells` bytes padded with spaces. Empty when that gives `stored` back,
// else why not.
std::string FieldProblem(const std::string& text, std::span<const uint8_t> stored) {
  if (text.find('|') != std::string::npos) return "a '|' would split the line's fields";
  const auto first = text.find_first_not_of(" \t\r");
  // An empty text gives npos and goes on to the encoding, so a blank field is not taken for one
  // with leading spaces.
  if (first != 0 && first != std::string::npos) return "leading spaces are trimmed away";
  try {
    // Only the message of a failed encoding is passed on; the caller puts the field's name in
    // front of it.
    const std::vector<uint8_t> bytes = issue::EncodeField(text, stored.size(), "text", "", 0);
    // Both ends are given, so a result of another length counts as different too.
    if (!std::equal(bytes.begin(), bytes.end(), stored.begin(), stored.end()))
      return "its bytes are not those the builder writes for its characters";
  } catch (const issue::IssueError& e) {
    return e.Message();
  }
  return {};
}

// When one span is the beginning of the other, the result is the length of the shorter: {1,2}
// against {1,2,3} gives 2, the first byte that only one of them has.
std::size_t FirstDifference(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(x - a.begin());
}

// A view, not a copy: the string must outlive its use. A temporary such as list_.str() lasts until
// the end of the call it is passed to.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Good for one Export, since the list and the problems only grow. It keeps references to the issue
// and the error stream, so both must outlive it.
class SourceExporter {
 public:
  SourceExporter(const IssueImage& issue, const fs::path& outDir, std::ostream& err)
      : issue_(issue), out_(outDir), err_(err) {}

  void Export() {
    list_ << "# Issue source written by zpexport --source; `zpissue build` turns it into\n"
             "# the issue it was exported from.\n";
    FixedItems();
    Entries();
    // The list goes to disk before CompareRebuild, which builds from the folder and not from
    // memory.
    Write(out_ / issue::kIssueListName, Bytes(list_.str()));
    // With a problem on record the export is already not exact, so the rebuild could not change
    // the outcome.
    if (problems_.empty()) CompareRebuild();
    WriteProblems();
  }

  // Has a meaning only after Export; before it there are no problems yet and the answer is true.
  bool Exact() const { return problems_.empty(); }

 private:
  // Each call makes the exit code 1, even if every file was written.
  void Problem(const std::string& what, const std::string& why) {
    problems_.push_back(what + ": " + why);
    err_ << "zpexport: " << what << ": " << why << "\n";
  }

  bool Write(const fs::path& path, std::span<const uint8_t> bytes) {
    if (issue::ReplaceWholeFile(path, bytes)) return true;
    Problem(path.string(), "cannot be written");
    return false;
  }

  // Decodes the stream at `offset` into `name` (relative to the output
  // folder); false after listing the problem.
  bool Item(const std::string& what, uint32_t offset, const std::string& name,
            std::vector<uint8_t>& bytes) {
    std::string error;
    if (!DecodeItem(issue_.Archive(), offset, bytes, error)) {
      Problem(what, error);
      return false;
    }
    // True means that the stream was decoded and also written, so callers check the contents of
    // `bytes` only then.
    return Write(out_ / name, bytes);
  }

  void Setting(const std::string& word, const std::string& value) {
    list_ << word << " | " << value << "\n";
  }

  void FixedItems() {
    const ArchiveOffsets& o = issue_.tables.offsets;
    std::vector<uint8_t> bytes;
    const std::pair<uint32_t, std::string> modules[2] = {
        {o.musicModule1, std::string("music/") + kModuleFile1},
        {o.musicModule2, std::string("music/") + kModuleFile2}};
    for (int k = 0; k < 2; ++k) {
      const std::string word = "module" + std::to_string(k + 1);
      if (Item(word, modules[k].first, modules[k].second, bytes) && bytes.empty())
        Problem(word, "an empty music module");
      // The line is written even when the item failed, here and for the items below, so the list
      // still shows where the item belongs.
      Setting(word, modules[k].second);
    }
    const std::pair<uint32_t, const char*> starts[2] = {{o.startPicture1, "pictures/start1.pcx"},
                                                        {o.startPicture2, "pictures/start2.pcx"}};
    for (int k = 0; k < 2; ++k) {
      const std::string word = "start" + std::to_string(k + 1);
      if (Item(word, starts[k].first, starts[k].second, bytes))
        CheckImage(word, issue::CheckPcx(bytes, false));
      Setting(word, starts[k].second);
    }
    Background();
    Text("tune1", issue_.tables.tune1Title);
    Text("tune2", issue_.tables.tune2Title);
    Text("credit", issue_.tables.composerCredit);
  }

  void CheckImage(const std::string& what, const std::string& error) {
    if (!error.empty()) Problem(what, error);
  }

  // The background is stored as it is, uncompressed, up to the archive's end.
  void Background() {
    const auto archive = issue_.Archive();
    const uint32_t at = issue_.tables.offsets.backgroundPicture;
    if (at > archive.size()) {
      Problem("background", "its offset lies outside the archive");
    } else {
      // A background cut short by the archive's end is written as far as it goes, and CheckIff
      // judges it. Bytes beyond kIffSize are not exported but reported below.
      const auto bytes = archive.subspan(at, std::min(archive.size() - at, issue::kIffSize));
      if (Write(out_ / "background.iff", bytes)) CheckImage("background", issue::CheckIff(bytes));
      if (archive.size() - at > issue::kIffSize)
        Problem("background", "the archive goes on behind it");
    }
    Setting("background", "background.iff");
  }

  template <std::size_t N>
  void Text(const std::string& word, const std::array<uint8_t, N>& stored) {
    const std::string text = RightTrimmed(stored);
    if (const std::string why = FieldProblem(text, stored); !why.empty()) Problem(word, why);
    // A blank field gets no line in the list.
    if (!text.empty()) Setting(word, text);
  }

  static std::string EntryWhat(unsigned n) { return "entry " + EntryNumber(n); }

  std::string Title(unsigned n, const ContentsEntry& entry) {
    const std::string text = RightTrimmed(entry.title);
    if (const std::string why = FieldProblem(text, entry.title); !why.empty())
      Problem(EntryWhat(n) + " title", why);
    // The list has no place for these two bytes, so other values than 00 and FE would be lost in
    // the source.
    if (entry.titleEnd != 0x00 || entry.marker != 0xFE)
      Problem(EntryWhat(n), "the bytes behind its title are not those the builder writes");
    return text;
  }

  static bool IsBlank(const ContentsEntry& entry) {
    return entry.kind == 0 &&
           std::all_of(entry.title.begin(), entry.title.end(), [](uint8_t b) { return b == ' '; });
  }

  void Entries() {
    const auto& contents = issue_.tables.contents;
    for (unsigned page = 0; page < kContentsPages; ++page) {
      unsigned used = 0;  // entries up to the last one that is not a blank heading
      // Blank headings between used entries are written to keep the later ones in their places;
      // those at the end are left out. If only entries 0 and 4 of a page are used, `used` is 5 and
      // entries 1 to 3 become bare heading lines.
      for (unsigned i = 0; i < kEntriesPerPage; ++i)
        if (!IsBlank(contents[page * kEntriesPerPage + i])) used = i + 1;
      if (used == 0) continue;
      list_ << "\npage " << page + 1 << "\n";
      for (unsigned i = 0; i < used; ++i) Entry(page * kEntriesPerPage + i);
    }
  }

  void Entry(unsigned n) {
    const ContentsEntry& entry = issue_.tables.contents[n];
    const std::string title = Title(n, entry);
    // Headings and unknown kinds drop the separator along with an empty title. The other kinds
    // keep the empty field, because a file name follows it.
    const std::string titled = title.empty() ? "" : " | " + title;
    const std::string number = EntryNumber(n);
    std::vector<uint8_t> bytes;
    switch (static_cast<ItemKind>(entry.kind)) {
      case ItemKind::Heading: list_ << "heading" << titled << "\n"; return;
      case ItemKind::Article: return Article(n, entry, title);
      case ItemKind::Picture:
        if (Item(EntryWhat(n), entry.offset, "pictures/" + number + ".pcx", bytes))
          CheckImage(EntryWhat(n), issue::CheckPcx(bytes, true));
        list_ << "picture | " << title << " | pictures/" << number << ".pcx\n";
        return;
      case ItemKind::File:
        Item(EntryWhat(n), entry.offset, "files/" + number + ".bin", bytes);
        list_ << "file | " << title << " | files/" << number << ".bin\n";
        return;
    }
    // Reached only by a kind without a case above; its number is kept so that the entry is not
    // lost.
    list_ << "kind " << unsigned{entry.kind} << titled << "\n";
  }

  void Article(unsigned n, const ContentsEntry& entry, const std::string& title) {
    const std::string number = EntryNumber(n);
    const std::string textName = "texts/" + number + ".txt";
    // The line is put together in pieces: the picture names may follow, and the line break comes
    // last, whether or not the text could be decoded.
    list_ << "article | " << title << " | " << textName;
    std::vector<uint8_t> stored;
    std::string error;
    if (!DecodeItem(issue_.Archive(), entry.offset, stored, error)) {
      Problem(EntryWhat(n), error);
    } else {
      const std::string source = ArticleSourceText(stored);
      if (Write(out_ / textName, Bytes(source))) CheckText(textName, source, stored, entry);
    }
    if (entry.pictureRef != 0) {
      for (unsigned k = 0; k < 2; ++k) {
        const std::string name = "inline/" + number + "-" + static_cast<char>('A' + k) + ".cel";
        const std::string what = EntryWhat(n) + " picture " + static_cast<char>('A' + k);
        // The reference counts from 1, with 0 for no pictures, and B is the record behind A: a
        // reference of 5 means records 4 and 5 of the table.
        const std::size_t record = entry.pictureRef - 1u + k;
        std::vector<uint8_t> cel;
        if (record >= issue_.tables.inlinePictures.size()) {
          Problem(what, "no such inline picture record");
        } else if (Item(what, issue_.tables.inlinePictures[record].offset, name, cel)) {
          CheckImage(what, issue::CheckCel(cel));
          if (cel.size() > issue::kMaxInlinePictureBytes)
            Problem(what, "larger than the reader's picture area");
        }
        list_ << " | " << name;
      }
    }
    list_ << "\n";
  }

  // Converts the written text back, as the source form can lose a difference: a stored text with a
  // final 1A and the same text without it give the same source, so one of them cannot come back
  // unchanged.
  void CheckText(const std::string& name, const std::string& source,
                 const std::vector<uint8_t>& stored, const ContentsEntry& entry) {
    try {
      const issue::ArticleText text = issue::ConvertArticle(source, name, entry.pictureRef != 0);
      if (text.bytes != stored)
        Problem(name, "converts to other bytes than the stored text from byte " +
                          std::to_string(FirstDifference(text.bytes, stored)));
    } catch (const issue::IssueError& e) {
      Problem(e.File() + ":" + std::to_string(e.Line()), e.Message());
    }
  }

  // Builds the written source and compares it with the issue.
  void CompareRebuild() {
    try {
      const issue::BuiltIssue built = issue::BuildIssue(out_);
      const auto tables = SerializeTables(built.tables);
      const auto original = SerializeTables(issue_.tables);
      // The tables come first and the archive is compared only when they agree, so at most one of
      // the two differences is reported.
      if (tables != original) {
        Problem(kTablesFileName,
                "the rebuilt tables differ from byte " +
                    std::to_string(FirstDifference(tables, original)) +
                    " (the issue lays out its archive otherwise than the builder)");
      } else if (!std::ranges::equal(built.archive, issue_.Archive())) {
        Problem("archive", "the rebuilt archive differs from byte " +
                               std::to_string(FirstDifference(built.archive, issue_.Archive())) +
                               " (the issue was compressed by another builder)");
      }
    } catch (const issue::IssueError& e) {
      Problem(e.File() + ":" + std::to_string(e.Line()), e.Message());
    }
  }

  void WriteProblems() {
    std::error_code ec;
    // Removes the list of an earlier run, which would otherwise stay behind after an exact export.
    // A missing file is no error here.
    fs::remove(out_ / kProblemsName, ec);
    if (problems_.empty()) return;
    std::string text =
        "What `zpissue build` will not build from this source, or not build the same:\n";
    for (const std::string& p : problems_) text += p + "\n";
    issue::ReplaceWholeFile(out_ / kProblemsName, Bytes(text));
  }

  const IssueImage& issue_;
  fs::path out_;
  std::ostream& err_;
  std::ostringstream list_;
  std::vector<std::string> problems_;
};

}  // namespace

std::string ArticleSourceText(const std::vector<uint8_t>& stored) {
  std::string out;
  std::size_t end = stored.size();
  // Only one 1A at the very end is dropped; one further up goes through DecodeByte like other
  // characters.
  if (end > 0 && stored[end - 1] == 0x1A) --end;
  for (std::size_t i = 0; i < end; ++i) {
    const uint8_t b = stored[i];
    // The look ahead stops at `end`, not at the vector's size, so it never takes in the dropped
    // 1A. A CR without an LF behind it is decoded as a character.
    if (b == 0x0D && i + 1 < end && stored[i + 1] == 0x0A) {
      out += '\n';
      ++i;
    } else if (b == 0x02) {
      out += "{{";
    } else if (b == 0x01) {
      // The codes 02 and 01 are replaced one by one and need not pair up: 02 01 0D 0A 1A gives
      // {{}} and a line break.
      out += "}}";
    } else if (b == 0xFD && i + 1 < end && (stored[i + 1] == 'A' || stored[i + 1] == 'B')) {
      // FD is a picture code only before A or B, and the letter is consumed with it; otherwise it
      // is decoded as a character.
      out += "[[";
      out += static_cast<char>(stored[++i]);
      out += "]]";
    } else {
      out += issue::DecodeByte(b);
    }
  }
  return out;
}

int ExportSource(const fs::path& issueDir, const fs::path& outDir, std::ostream& err) {
  std::string error;
  const std::optional<IssueImage> issue = LoadIssueImage(issueDir, error);
  if (!issue) {
    err << "zpexport: " << error << "\n";
    return 1;
  }
  for (const char* sub : {"texts", "pictures", "inline", "music", "files"}) {
    // A folder of its own: a link there would take the files elsewhere.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (!issue::MakeFolder(outDir / sub)) {
      err << "zpexport: " << (outDir / sub).string() << ": cannot be made a folder\n";
      return 1;
    }
  }
  SourceExporter exporter(*issue, outDir, err);
  exporter.Export();
  return exporter.Exact() ? 0 : 1;
}

}  // namespace zp::exporter
