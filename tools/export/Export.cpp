#include "tools/export/Export.h"

#include <memory>

#include "front/display/Png.h"
#include "front/start/OptionReader.h"
#include "tools/export/Html.h"
#include "tools/export/IssueImage.h"
#include "tools/export/MagazineText.h"
#include "tools/export/Pictures.h"
#include "tools/export/PageShots.h"
#include "tools/export/SourceExport.h"
#include "tools/export/TuneAudio.h"
#include "tools/zpissue/WholeFile.h"

namespace zp::exporter {
namespace {

namespace fs = std::filesystem;

// One export run: the issue, the output folder and the count of failures.
class Exporter {
 public:
  Exporter(const IssueImage& issue, const fs::path& outDir, std::ostream& err)
      : issue_(issue), out_(outDir), err_(err) {
    edition_.masterPalette = issue.tables.masterPalette;
    edition_.tunes[0].title = TitleText(issue.tables.tune1Title);
    edition_.tunes[1].title = TitleText(issue.tables.tune2Title);
    edition_.credit = TitleText(issue.tables.composerCredit);
  }

  bool Failed() const { return failures_ > 0; }

  void ExportEntries() {
    for (unsigned n = 0; n < kContentsEntries; ++n) {
      const ContentsEntry& entry = issue_.tables.contents[n];
      EditionEntry& out = edition_.entries[n];
      out.title = TitleRuns(entry.title);
      switch (static_cast<ItemKind>(entry.kind)) {
        case ItemKind::Article:
          ExportArticle(n, entry, out);
          break;
        case ItemKind::Picture:
          ExportPicture(n, entry, out);
          break;
        case ItemKind::File:
          ExportFile(n, entry, out);
          break;
        default:  // headings and unknown kinds store nothing
          break;
      }
    }
  }

  void ExportFixedItems() {
    const ArchiveOffsets& o = issue_.tables.offsets;
    edition_.startPicture1 = ExportPcx("start picture 1", o.startPicture1, "start1.png", nullptr);
    edition_.startPicture2 = ExportPcx("start picture 2", o.startPicture2, "start2.png", nullptr);
    const uint32_t modules[2] = {o.musicModule1, o.musicModule2};
    for (int k = 0; k < 2; ++k) {
      const std::string name = "ZP_51_" + std::to_string(k + 1) + ".S3M";
      std::vector<uint8_t> bytes;
      if (!Decode("music module " + std::to_string(k + 1), modules[k], bytes)) continue;
      edition_.tunes[k].module = WriteBytes(out_ / "music" / name, bytes);
      edition_.tunes[k].audio = WriteAudio(k, bytes);
    }
    std::string error;
    const auto background =
        DecodeBackground(issue_.Archive(), o.backgroundPicture, edition_.masterPalette, error);
    if (!background) {
      Report("background", error);
    } else {
      edition_.background = WritePicture(out_ / "pictures" / "background.png", *background);
    }
  }

  // The reader's own screens of the contents pages and of every article
  // whose items all decoded (the reader stops on one that does not).
  void ShootReaderPages(const fs::path& exe) {
    ArticlePages pages{};
    for (unsigned n = 0; n < kContentsEntries; ++n)
      if (edition_.entries[n].intact) pages[n] = ReaderPages(edition_.entries[n]);
    edition_.pageShots = ShootPages(exe, issue_.tables, pages, out_, err_);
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
  void Report(const std::string& what, const std::string& error) {
    err_ << "zpexport: " << what << ": " << error << "\n";
    ++failures_;
  }

  bool WriteAudio(unsigned k, std::span<const uint8_t> module) {
    const std::string what = "music module " + std::to_string(k + 1);
    const std::vector<int16_t> sound = RenderTune(module);
    if (sound.empty()) {
      // The reader plays such a module as silence: the edition offers the
      // module alone. Not a failure of the export.
      err_ << "zpexport: " << what << ": the reader's player cannot play it; no sound file\n";
      return false;
    }
    std::string error;
    const fs::path path = out_ / "music" / ("ZP_51_" + std::to_string(k + 1) + ".opus");
    if (WriteOpus(sound, edition_.tunes[k].title, edition_.credit, path, error)) return true;
    Report(path.string(), error);
    return false;
  }

  static std::string EntryName(unsigned n) { return "entry " + EntryNumber(n); }

  bool Decode(const std::string& what, uint32_t offset, std::vector<uint8_t>& bytes) {
    std::string error;
    if (DecodeItem(issue_.Archive(), offset, bytes, error)) return true;
    Report(what, error);
    return false;
  }

  bool WriteBytes(const fs::path& path, std::span<const uint8_t> bytes) {
    if (issue::ReplaceWholeFile(path, bytes)) return true;
    Report(path.string(), "cannot be written");
    return false;
  }

  bool WritePicture(const fs::path& path, const IndexedPicture& picture) {
    if (front::WritePalettePng(path, ToDisplayImage(picture))) return true;
    Report(path.string(), "cannot be written");
    return false;
  }

  void ExportArticle(unsigned n, const ContentsEntry& entry, EditionEntry& out) {
    std::vector<uint8_t> text;
    if (!Decode(EntryName(n), entry.offset, text)) return;
    out.lines = SplitArticle(text);
    const std::string plain = PlainText(out.lines);
    if (!WriteBytes(out_ / "texts" / (EntryNumber(n) + ".txt"),
                    std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size())))
      return;
    out.link = EditionEntry::Link::Article;
    out.intact = true;
    if (entry.pictureRef == 0) return;
    for (unsigned k = 0; k < 2; ++k) {
      const std::size_t record = entry.pictureRef - 1u + k;
      const char letter = static_cast<char>('A' + k);
      const std::string what = EntryName(n) + " picture " + letter;
      if (record >= issue_.tables.inlinePictures.size()) {
        if (Names(out.lines, letter)) {
          Report(what, "no such inline picture record");
          out.intact = false;
        }
        continue;
      }
      std::vector<uint8_t> cel;
      if (!Decode(what, issue_.tables.inlinePictures[record].offset, cel)) {
        out.intact = false;
        continue;
      }
      std::string error;
      const auto picture = DecodeCel(cel, edition_.masterPalette, error);
      if (!picture) {
        Report(what, error);
        out.intact = false;
        continue;
      }
      if (WritePicture(out_ / "inline" / (EntryNumber(n) + "-" + letter + ".png"), *picture))
        out.inlines[k] = PictureSize{picture->width, picture->height};
    }
  }

  static bool Names(const std::vector<TextLine>& lines, char letter) {
    for (const TextLine& line : lines)
      for (const PictureMark& mark : line.pictures)
        if (mark.letter == letter) return true;
    return false;
  }

  bool ExportPcx(const std::string& what, uint32_t offset, const std::string& name,
                 PictureSize* size) {
    std::vector<uint8_t> pcx;
    if (!Decode(what, offset, pcx)) return false;
    std::string error;
    const auto picture = DecodePcx(pcx, error);
    if (!picture) {
      Report(what, error);
      return false;
    }
    if (!WritePicture(out_ / "pictures" / name, *picture)) return false;
    if (size) *size = PictureSize{picture->width, picture->height};
    return true;
  }

  void ExportPicture(unsigned n, const ContentsEntry& entry, EditionEntry& out) {
    if (ExportPcx(EntryName(n), entry.offset, EntryNumber(n) + ".png", &out.picture))
      out.link = EditionEntry::Link::Picture;
  }

  void ExportFile(unsigned n, const ContentsEntry& entry, EditionEntry& out) {
    std::vector<uint8_t> bytes;
    if (Decode(EntryName(n), entry.offset, bytes) &&
        WriteBytes(out_ / "files" / (EntryNumber(n) + ".bin"), bytes))
      out.link = EditionEntry::Link::File;
  }

  const IssueImage& issue_;
  fs::path out_;
  std::ostream& err_;
  Edition edition_;
  int failures_ = 0;
};

}  // namespace

int ExportIssue(const fs::path& issueDir, const fs::path& outDir, std::ostream& err) {
  std::string error;
  const std::optional<IssueImage> issue = LoadIssueImage(issueDir, error);
  if (!issue) {
    err << "zpexport: " << error << "\n";
    return 1;
  }
  for (const char* sub : {"texts", "pictures", "inline", "music", "articles", "files", "contents"}) {
    // A folder of its own: a link there would take the files elsewhere.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (!issue::MakeFolder(outDir / sub)) {
      err << "zpexport: " << (outDir / sub).string() << ": cannot be made a folder\n";
      return 1;
    }
  }
  auto exporter = std::make_unique<Exporter>(*issue, outDir, err);
  exporter->ExportEntries();
  exporter->ExportFixedItems();
  exporter->ShootReaderPages(issueDir / "ZP#51.EXE");
  exporter->WriteHtml();
  return exporter->Failed() ? 1 : 0;
}

int RunExport(const std::vector<std::string>& args, std::ostream& err) {
  bool source = false;
  std::vector<std::string> folders;
  front::OptionReader options(args);
  while (options.Next()) {
    if (options.Switch("--source")) {
      source = true;
    } else if (options.IsOption()) {
      options.RejectUnknown();
    } else {
      folders.push_back(options.Argument());
    }
  }
  if (!options.Failed() && folders.size() != 2) options.Fail("needs two folders, ISSUE_DIR OUT_DIR");
  if (options.Failed()) {
    err << "zpexport: " << options.Error() << "\n"
        << "usage: zpexport ISSUE_DIR OUT_DIR\n"
           "       zpexport --source ISSUE_DIR OUT_DIR\n";
    return 2;
  }
  return source ? ExportSource(folders[0], folders[1], err) : ExportIssue(folders[0], folders[1], err);
}

}  // namespace zp::exporter
