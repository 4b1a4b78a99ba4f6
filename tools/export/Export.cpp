/*
 * Reads a built issue, decodes its items on a pool of threads, writes them as files and closes
 * with the HTML edition. RunExport reads the command line and picks ExportSource or ExportIssue;
 * the latter makes the folders and takes one Exporter through StartItems, ShootReaderPages,
 * FinishItems and WriteHtml. The tasks fill one shared Edition without a lock, because each writes
 * only the fields of its own item and its own TaskLog. That order must stay: the shots need the
 * decoded articles, and the HTML needs the flags that the tune tasks set.
 */
#include "tools/export/Export.h"

#include <future>
#include <memory>
#include <sstream>

#include "base/FileNames.h"
#include "front/display/Png.h"
#include "front/start/OptionReader.h"
#include "front/start/ReaderCommandLine.h"
#include "tools/export/Html.h"
#include "tools/export/IssueImage.h"
#include "tools/export/MagazineText.h"
#include "tools/export/PageShots.h"
#include "tools/export/Pictures.h"
#include "tools/export/SourceExport.h"
#include "tools/export/TuneAudio.h"
#include "tools/zpissue/WholeFile.h"
#include "tools/zpissue/WorkPool.h"

namespace zp::exporter {
namespace {

namespace fs = std::filesystem;
using issue::WaitAll;
using issue::WorkPool;

// What one task of the export tells: its lines for standard error and its
// count of failures. The lines are printed in the order of the items, so
// the export says the same with one job as with many.
struct TaskLog {
  std::ostringstream lines;
  // Counted apart from the lines, since a line may be a mere note: WriteAudio logs a module the
  // player cannot play without raising this.
  int failures = 0;
};

// Where each task's log stands among the items: the entries, then the
// start-up pictures, the two tunes and the background.
constexpr unsigned kStartPicturesLog = kContentsEntries;
constexpr unsigned kTuneLog = kStartPicturesLog + 1;
constexpr unsigned kBackgroundLog = kTuneLog + 2;
// With N contents entries, logs 0 to N-1 belong to the entries, N to the start-up pictures, N+1
// and N+2 to the tunes and N+3 to the background, N+4 in all.
constexpr unsigned kItemLogs = kBackgroundLog + 1;

// One export run: the issue, the output folder and the count of failures.
// The items are exported as tasks on a pool, each into its own part of the
// edition and its own log.
class Exporter {
 public:
  // Sizes logs_ once: the tasks hold references into it, which a later resize would break. The
  // palette, tune titles and credit are set here because tasks read them while others run. The
  // issue is kept by reference and must outlive the exporter.
  Exporter(const IssueImage& issue, const fs::path& outDir, std::ostream& err)
      : issue_(issue), out_(outDir), err_(err), logs_(kItemLogs) {
    edition_.masterPalette = issue.tables.masterPalette;
    edition_.tunes[0].title = TitleText(issue.tables.tune1Title);
    edition_.tunes[1].title = TitleText(issue.tables.tune2Title);
    edition_.credit = TitleText(issue.tables.composerCredit);
  }

  bool Failed() const { return failures_ > 0; }

  // Sets every item going on `pool`, the tunes (the longest tasks) first;
  // returns once the entries and pictures are written, the tunes may still
  // be playing.
  void StartItems(WorkPool& pool) {
    const ArchiveOffsets& o = issue_.tables.offsets;
    const uint32_t modules[2] = {o.musicModule1, o.musicModule2};
    // The offset is copied into the task, because StartItems may return, and its array end, before
    // a tune task has run.
    for (unsigned k = 0; k < 2; ++k)
      tunes_.push_back(pool.Submit([this, k, offset = modules[k]] { ExportTune(k, offset); }));
    std::vector<std::future<void>> items;
    for (unsigned n = 0; n < kContentsEntries; ++n) {
      // Set on this thread before the task is submitted, and for every kind of entry, so that a
      // heading, whose task does nothing, still has its title in the HTML.
      edition_.entries[n].title = TitleRuns(issue_.tables.contents[n].title);
      items.push_back(pool.Submit([this, n] { ExportEntry(n); }));
    }
    items.push_back(pool.Submit([this] { ExportStartPictures(); }));
    items.push_back(pool.Submit([this] { ExportBackground(); }));
    WaitAll(items);
  }

  // Waits for the tunes, then tells what every item task reported.
  void FinishItems() {
    // The logs may be read only after this wait, as a tune task could still be writing to its own.
    WaitAll(tunes_);
    for (const TaskLog& log : logs_) {
      err_ << log.lines.str();
      failures_ += log.failures;
    }
  }

  // The reader's own screens of the contents pages and of every article
  // whose items all decoded (the reader stops on one that does not).
  void ShootReaderPages(const fs::path& exe, WorkPool& pool, std::ostream& err) {
    // A count of 0 means no shots for that entry. ReaderPages returns at least 1, so an intact
    // article with no text lines still gets its one page.
    ArticlePages pages{};
    for (unsigned n = 0; n < kContentsEntries; ++n)
      if (edition_.entries[n].intact) pages[n] = ReaderPages(edition_.entries[n]);
    edition_.pageShots = ShootPages(exe, issue_.tables, pages, out_, pool, err);
    // On failure no entry is marked as having shots, and WriteHtml lays the pages out on the
    // character grid instead. The edition is still written, but the run ends with exit code 1.
    if (!edition_.pageShots) {
      ++failures_;
      return;
    }
    for (unsigned n = 0; n < kContentsEntries; ++n) edition_.entries[n].shots = pages[n] > 0;
  }

  void WriteHtml() {
    if (!WriteEdition(edition_, out_, err_)) ++failures_;
  }

 private:
  void ExportEntry(unsigned n) {
    const ContentsEntry& entry = issue_.tables.contents[n];
    EditionEntry& out = edition_.entries[n];
    TaskLog& log = logs_[n];
    switch (static_cast<ItemKind>(entry.kind)) {
      case ItemKind::Article: ExportArticle(log, n, entry, out); break;
      case ItemKind::Picture: ExportPicture(log, n, entry, out); break;
      case ItemKind::File: ExportFile(log, n, entry, out); break;
      default:  // headings and unknown kinds store nothing
        break;
    }
  }

  void ExportStartPictures() {
    const ArchiveOffsets& o = issue_.tables.offsets;
    TaskLog& log = logs_[kStartPicturesLog];
    edition_.startPicture1 =
        ExportPcx(log, "start picture 1", o.startPicture1, "start1.png", nullptr);
    edition_.startPicture2 =
        ExportPcx(log, "start picture 2", o.startPicture2, "start2.png", nullptr);
  }

  void ExportTune(unsigned k, uint32_t offset) {
    TaskLog& log = logs_[kTuneLog + k];
    const std::string name = kModuleFiles[k];
    std::vector<uint8_t> bytes;
    if (!Decode(log, "music module " + std::to_string(k + 1), offset, bytes)) return;
    // The module and its sound are separate results: a module that cannot be played is still
    // offered as a file, and one that could not be written is still rendered.
    edition_.tunes[k].module = WriteBytes(log, out_ / "music" / name, bytes);
    edition_.tunes[k].audio = WriteAudio(log, k, bytes);
  }

  void ExportBackground() {
    TaskLog& log = logs_[kBackgroundLog];
    std::string error;
    const auto background = DecodeBackground(
        issue_.Archive(), issue_.tables.offsets.backgroundPicture, edition_.masterPalette, error);
    if (!background) {
      Report(log, "background", error);
    } else {
      edition_.background = WritePicture(log, out_ / "pictures" / "background.png", *background);
    }
  }

  // Adds the line and the failure together, so that whatever turns the exit code to 1 in a task
  // also has its message.
  static void Report(TaskLog& log, const std::string& what, const std::string& error) {
    log.lines << "zpexport: " << what << ": " << error << "\n";
    ++log.failures;
  }

  bool WriteAudio(TaskLog& log, unsigned k, std::span<const uint8_t> module) {
    const std::string what = "music module " + std::to_string(k + 1);
    const std::vector<int16_t> sound = RenderTune(module);
    if (sound.empty()) {
      // The reader plays such a module as silence: the edition offers the
      // module alone. Not a failure of the export.
      log.lines << "zpexport: " << what << ": the reader's player cannot play it; no sound file\n";
      return false;
    }
    std::string error;
    // TuneBlock in Html.cpp builds this name again from the stem of kModuleFiles[k] and .opus; the
    // two must change together.
    const fs::path path = out_ / "music" / fs::path(kModuleFiles[k]).replace_extension(".opus");
    if (WriteOpus(sound, edition_.tunes[k].title, edition_.credit, path, error)) return true;
    Report(log, path.string(), error);
    return false;
  }

  static std::string EntryName(unsigned n) { return "entry " + EntryNumber(n); }

  bool Decode(TaskLog& log, const std::string& what, uint32_t offset, std::vector<uint8_t>& bytes) {
    std::string error;
    if (DecodeItem(issue_.Archive(), offset, bytes, error)) return true;
    Report(log, what, error);
    return false;
  }

  static bool WriteBytes(TaskLog& log, const fs::path& path, std::span<const uint8_t> bytes) {
    if (issue::ReplaceWholeFile(path, bytes)) return true;
    Report(log, path.string(), "cannot be written");
    return false;
  }

  static bool WritePicture(TaskLog& log, const fs::path& path, const IndexedPicture& picture) {
    if (front::WritePalettePng(path, ToDisplayImage(picture))) return true;
    Report(log, path.string(), "cannot be written");
    return false;
  }

  // The flags tell how far the article came. link is set only once the text file is written, so
  // without that file the entry gets no page. intact is taken back when a picture fails to decode,
  // which keeps the article from the page shots but leaves it its page.
  void ExportArticle(TaskLog& log, unsigned n, const ContentsEntry& entry, EditionEntry& out) {
    std::vector<uint8_t> text;
    if (!Decode(log, EntryName(n), entry.offset, text)) return;
    out.lines = SplitArticle(text);
    const std::string plain = PlainText(out.lines);
    if (!WriteBytes(log, out_ / "texts" / (EntryNumber(n) + ".txt"),
                    std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size())))
      return;
    out.link = EditionEntry::Link::Article;
    out.intact = true;
    if (entry.pictureRef == 0) return;
    for (unsigned k = 0; k < 2; ++k) {
      // pictureRef counts from 1, and 0 means no pictures: a value of 5 gives the records at index
      // 4 for letter A and 5 for letter B.
      const std::size_t record = entry.pictureRef - 1u + k;
      const char letter = static_cast<char>('A' + k);
      const std::string what = EntryName(n) + " picture " + letter;
      if (record >= issue_.tables.inlinePictures.size()) {
        // Picture B is looked for even if the article has only A. With 5 records and pictureRef 5,
        // A is index 4 and B falls past the end, which is a failure only when the text has a mark
        // for B.
        if (Names(out.lines, letter)) {
          Report(log, what, "no such inline picture record");
          out.intact = false;
        }
        continue;
      }
      std::vector<uint8_t> cel;
      if (!Decode(log, what, issue_.tables.inlinePictures[record].offset, cel)) {
        out.intact = false;
        continue;
      }
      std::string error;
      const auto picture = DecodeCel(cel, edition_.masterPalette, error);
      if (!picture) {
        Report(log, what, error);
        out.intact = false;
        continue;
      }
      // A picture that decodes but cannot be written leaves intact alone, since intact is about
      // decoding. Its size stays unset, and GridPage leaves out a picture without a size.
      if (WritePicture(log, out_ / "inline" / (EntryNumber(n) + "-" + letter + ".png"), *picture))
        out.inlines[k] = PictureSize{picture->width, picture->height};
    }
  }

  static bool Names(const std::vector<TextLine>& lines, char letter) {
    for (const TextLine& line : lines)
      for (const PictureMark& mark : line.pictures)
        if (mark.letter == letter) return true;
    return false;
  }

  // size may be null, as for the start-up pictures. It is filled in last, so a size that was set
  // here means that the PNG was written.
  bool ExportPcx(TaskLog& log, const std::string& what, uint32_t offset, const std::string& name,
                 PictureSize* size) {
    std::vector<uint8_t> pcx;
    if (!Decode(log, what, offset, pcx)) return false;
    std::string error;
    const auto picture = DecodePcx(pcx, error);
    if (!picture) {
      Report(log, what, error);
      return false;
    }
    if (!WritePicture(log, out_ / "pictures" / name, *picture)) return false;
    if (size) *size = PictureSize{picture->width, picture->height};
    return true;
  }

  void ExportPicture(TaskLog& log, unsigned n, const ContentsEntry& entry, EditionEntry& out) {
    if (ExportPcx(log, EntryName(n), entry.offset, EntryNumber(n) + ".png", &out.picture))
      out.link = EditionEntry::Link::Picture;
  }

  void ExportFile(TaskLog& log, unsigned n, const ContentsEntry& entry, EditionEntry& out) {
    std::vector<uint8_t> bytes;
    if (Decode(log, EntryName(n), entry.offset, bytes) &&
        WriteBytes(log, out_ / "files" / (EntryNumber(n) + ".bin"), bytes))
      out.link = EditionEntry::Link::File;
  }

  const IssueImage& issue_;
  fs::path out_;
  std::ostream& err_;
  Edition edition_;
  std::vector<TaskLog> logs_;
  std::vector<std::future<void>> tunes_;
  int failures_ = 0;
};

}  // namespace

int ExportIssue(const fs::path& issueDir, const fs::path& outDir, std::ostream& err,
                unsigned jobs) {
  std::string error;
  const std::optional<IssueImage> issue = LoadIssueImage(issueDir, error);
  if (!issue) {
    err << "zpexport: " << error << "\n";
    return 1;
  }
  for (const char* sub :
       {"texts", "pictures", "inline", "music", "articles", "files", "contents"}) {
    // A folder of its own: a link there would take the files elsewhere.
    std::error_code ec;
    // The error code keeps a failure from throwing; its value is not looked at, as the result of
    // MakeFolder decides whether the export goes on.
    fs::create_directories(outDir, ec);
    if (!issue::MakeFolder(outDir / sub)) {
      err << "zpexport: " << (outDir / sub).string() << ": cannot be made a folder\n";
      return 1;
    }
  }
  auto exporter = std::make_unique<Exporter>(*issue, outDir, err);
  // The shots are taken before FinishItems prints the item logs. Holding their messages back here
  // puts them after those logs in every run.
  std::ostringstream shotErrors;
  {
    // Declared after the exporter and so destroyed before it: the tasks on the pool hold a pointer
    // to the exporter.
    WorkPool pool(jobs);
    exporter->StartItems(pool);
    exporter->ShootReaderPages(issueDir / kProgramFileName, pool, shotErrors);
    exporter->FinishItems();
  }
  err << shotErrors.str();
  // Reads what the tasks wrote, so it must come after both waits, the one in StartItems and the
  // one in FinishItems.
  exporter->WriteHtml();
  return exporter->Failed() ? 1 : 0;
}

int RunExport(const std::vector<std::string>& args, std::ostream& err) {
  bool source = false;
  // 0 stands for no --jobs given. The option takes 1 or more, so the test against --source below
  // can tell the two apart.
  unsigned jobs = 0;
  std::string value;
  std::vector<std::string> folders;
  front::OptionReader options(args);
  while (options.Next()) {
    if (options.Switch("--source")) {
      source = true;
    } else if (options.Valued("--jobs", value)) {
      const auto count = front::ParseBoundedInt(value, 1, 9999);
      if (count)
        jobs = static_cast<unsigned>(*count);
      else
        options.Fail("--jobs takes a number from 1 to 9999");
    } else if (options.IsOption()) {
      // The known options must be tried before this branch, which turns down whatever else looks
      // like an option.
      options.RejectUnknown();
    } else {
      folders.push_back(options.Argument());
    }
  }
  // This check and the next run only while nothing has failed, so an earlier complaint is the one
  // that gets printed.
  if (!options.Failed() && folders.size() != 2)
    options.Fail("needs two folders, ISSUE_DIR OUT_DIR");
  if (!options.Failed() && source && jobs != 0)
    options.Fail("--jobs is for the plain export, not --source");
  if (options.Failed()) {
    err << "zpexport: " << options.Error() << "\n"
        << "usage: zpexport [--jobs N] ISSUE_DIR OUT_DIR\n"
           "       zpexport --source ISSUE_DIR OUT_DIR\n";
    return 2;
  }
  return source ? ExportSource(folders[0], folders[1], err)
                : ExportIssue(folders[0], folders[1], err, jobs);
}

}  // namespace zp::exporter
