/*
 * Builds the source folder of a demo issue from the planned sections in the material. Articles are
 * composed in plan order and written at once, while their contents lines gather in a
 * ContentsLayout; issue.txt follows when the table is complete, then the pictures and music. One
 * IssueUsage passes through all the articles, so changing their order can change their texts.
 * Problems are thrown as std::runtime_error, and files written before the throw stay in the
 * folder. The last step checks that the files issue.txt names exist.
 */
#include "tools/demo/DemoIssue.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/WholeFile.h"
#include "tools/demo/Composer.h"
#include "tools/demo/DemoAssets.h"
#include "tools/demo/Material.h"
#include "tools/demo/TextUtil.h"
#include "ui/ScreenLayout.h"

namespace zp::demo {
namespace {

namespace fs = std::filesystem;

// The contents page's columns, as the reader shows them.
constexpr size_t kEntriesPerColumn = kEntriesPerPage / 2;

// One line of the contents in issue.txt form, already complete.
using EntryLine = std::string;

// Makes the parent folders first, so the texts folder need not exist before the first article.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  if (!machine::ReplaceWholeFile(
          path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
    throw std::runtime_error("cannot write " + path.string());
}

// Applies to section names, article titles and picture titles alike. A '|' is refused because it
// separates the fields of issue.txt, so a title holding one would be split in two.
void CheckTitle(const std::string& title) {
  if (DrawnWidth(title) > static_cast<int>(kTitleCells) || !UsesMagazineLetters(title) ||
      title.find('|') != std::string::npos) {
    throw std::runtime_error("bad contents title: " + title);
  }
}

// Wrapping alone does not guarantee the width: ArticleLayout indents a listing's lines by four
// spaces and never wraps them, so one that is too long is caught here.
void CheckArticle(const std::string& title, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    if (DrawnWidth(l) > static_cast<int>(kTextLineCells) || !UsesMagazineLetters(l)) {
      throw std::runtime_error("bad line in " + title + ": " + l);
    }
  }
}

// Places the sections into the 320 contents entries: a section's heading
// (blank, name, dashes, blank) never splits from its first items across a
// column; the rest of the table is blank headings.
class ContentsLayout {
 public:
  // note: comment lines that go before the entry in issue.txt, or empty.
  void Add(EntryLine line, std::string note = {}) {
    // Both lists grow together, so that one index finds an entry and its note. Blank padding goes
    // through Add for the same reason.
    entries_.push_back(std::move(line));
    notes_.push_back(std::move(note));
  }
  // Never 0: at the top of a column it gives the whole column, which is why callers ask
  // AtColumnTop separately.
  size_t ColumnRoom() const { return kEntriesPerColumn - entries_.size() % kEntriesPerColumn; }
  bool AtColumnTop() const { return entries_.size() % kEntriesPerColumn == 0; }

  void StartSection(const std::string& name, size_t items) {
    // Four heading lines and up to two items must fit. A section of five items needs 6 rows; with
    // 5 left, those are filled with blank headings and the section opens the next column.
    size_t need = 4 + std::min<size_t>(items, 2);
    if (!AtColumnTop() && ColumnRoom() < need) {
      while (!AtColumnTop()) Add("heading");
    }
    // The blank line above the name only separates it from the section before, so it is dropped at
    // the top of a column.
    if (!AtColumnTop()) Add("heading");
    Add("heading | " + name);
    Add("heading | " + std::string(static_cast<size_t>(DrawnWidth(name)), '-'));
    Add("heading");
  }

  // Call it after the last section, as it pads the table to its full length. The notes are padded
  // too, so Note accepts each index of the returned list.
  std::vector<EntryLine> Finish() {
    const size_t total = kContentsEntries;
    if (entries_.size() > total) throw std::runtime_error("the contents do not fit 8 pages");
    while (entries_.size() < total) Add("heading");
    return entries_;
  }
  const std::string& Note(size_t i) const { return notes_[i]; }

 private:
  std::vector<EntryLine> entries_;
  std::vector<std::string> notes_;
};

// Splits an issue.txt line at '|' and trims each field, keeping the spaces inside it: "picture | A
// b | x/y.pcx" gives "picture", "A b" and "x/y.pcx".
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '|')
      fields.emplace_back();
    else if (c != ' ' || !fields.back().empty())
      fields.back() += c;
  }
  // For an empty field find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase does
  // nothing.
  for (std::string& f : fields) f.erase(f.find_last_not_of(' ') + 1);
  return fields;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

// The pair of pictures painted for the article of this title, or nullptr.
const InlineAsset* PicturesOf(const std::vector<InlineAsset>& inlines, const std::string& title) {
  // Entries come in pairs, A at even indices and B after it, and both must carry the title. The
  // result points into `inlines`: [0] is A, [1] is B, valid while that vector lives unchanged.
  for (size_t k = 0; k + 1 < inlines.size(); k += 2) {
    if (inlines[k].article == title && inlines[k + 1].article == title) return &inlines[k];
  }
  return nullptr;
}

}  // namespace

void GenerateDemoSource(const fs::path& materialDir, const fs::path& outDir) {
  const Material material = LoadMaterial(materialDir);
  const std::vector<PictureAsset> pictures = DemoPictures();
  const std::vector<InlineAsset> inlines = DemoInlinePictures();
  const TuneInfo tunes = DemoTunes();
  // The music menu has fixed room for the tune titles and the credit.
  if (DrawnWidth(tunes.tune1) != 8 || DrawnWidth(tunes.tune2) != 12 ||
      DrawnWidth(tunes.credit) != 25 ||
      !UsesMagazineLetters(tunes.tune1 + tunes.tune2 + tunes.credit)) {
    throw std::runtime_error("tune titles must be 8 and 12 cells and the credit 25");
  }

  ContentsLayout layout;
  size_t illustrated = 0;
  int articleNo = 0;
  // The weights of all articles are summed before the first is composed, because each takes its
  // share with the topic's later articles in mind. Two articles of one topic with maxBytes 3000
  // and 1000 give it 4000; one with exactLines 20 adds 1200.
  IssueUsage usage;
  for (const PlannedSection& section : material.sections) {
    for (const PlannedEntry& e : section.entries) {
      if (e.kind == PlannedEntry::Kind::Article)
        usage.weightLeft[e.article.topic] += ShareWeight(e.article);
    }
  }
  for (const PlannedSection& section : material.sections) {
    CheckTitle(section.name);
    size_t items = 0;
    for (const PlannedEntry& e : section.entries) {
      // A picture range is inclusive and fills one line per picture: 3 to 7 counts as 5 items.
      items += e.kind == PlannedEntry::Kind::Pictures
                   ? static_cast<size_t>(e.lastPicture - e.firstPicture + 1)
                   : 1;
    }
    layout.StartSection(section.name, items);
    for (const PlannedEntry& e : section.entries) {
      if (e.kind == PlannedEntry::Kind::Pictures) {
        for (int i = e.firstPicture; i <= e.lastPicture; ++i) {
          if (i < 0 || static_cast<size_t>(i) >= pictures.size())
            throw std::runtime_error("no such demo picture");
          const PictureAsset& p = pictures[static_cast<size_t>(i)];
          CheckTitle(p.title);
          layout.Add("picture | " + p.title + " | " + p.file);
        }
        continue;
      }
      const PlannedArticle& a = e.article;
      CheckTitle(a.title);
      InlineSlot slots[2];
      std::string pictureFields;
      std::string pictureNote;
      if (a.pictures) {
        const InlineAsset* pair = PicturesOf(inlines, a.title);
        if (pair == nullptr) throw std::runtime_error("no inline pictures painted for " + a.title);
        ++illustrated;
        // The order matters: slot 0 is lettered A and slot 1 B when the text is composed, so the
        // file fields must follow in the same order.
        for (int k = 0; k < 2; ++k) {
          slots[k] = {true, pair[k].width, pair[k].height};
          pictureFields += " | " + pair[k].file;
          pictureNote += std::string(k == 0 ? "# pictures: A " : "; B ") + pair[k].subject;
        }
      }
      ComposedArticle text = ComposeArticle(material, a, slots, &usage);
      CheckArticle(a.title, text.lines);
      // Counts articles only, not pictures, and pads to three digits: 7 gives cikk007.txt, 42
      // gives cikk042.txt.
      ++articleNo;
      std::string name = "texts/cikk" +
                         std::string(articleNo < 100 ? (articleNo < 10 ? "00" : "0") : "") +
                         std::to_string(articleNo) + ".txt";
      WriteText(outDir / name, JoinLines(text.lines));
      layout.Add("article | " + a.title + " | " + name + pictureFields, pictureNote);
    }
  }

  // Each illustrated article accounts for two entries, so a pair whose title matches no planned
  // article leaves the sum short.
  if (2 * illustrated != inlines.size())
    throw std::runtime_error("inline pictures painted for no article");

  std::string issue;
  issue += "# ZEPHYRILLON #51, demo issue (generated by zpdemo)\n";
  issue += "module1 | music/zp51_1.s3m\n";
  issue += "module2 | music/zp51_2.s3m\n";
  issue += "start1 | pictures/start1.pcx\n";
  issue += "start2 | pictures/start2.pcx\n";
  issue += "background | background.iff\n";
  issue += "tune1 | " + tunes.tune1 + "\n";
  issue += "tune2 | " + tunes.tune2 + "\n";
  issue += "credit | " + tunes.credit + "\n";
  // Finish has to run before the loop, which asks for a note at each index, padding included.
  const std::vector<EntryLine> entries = layout.Finish();
  for (size_t i = 0; i < entries.size(); ++i) {
    // Entry 0 opens page 1 and entry kEntriesPerPage opens page 2. A note goes below the page
    // line, directly above its entry.
    if (i % kEntriesPerPage == 0)
      issue += "\npage " + std::to_string(i / kEntriesPerPage + 1) + "\n";
    if (!layout.Note(i).empty()) issue += layout.Note(i) + "\n";
    issue += entries[i] + "\n";
  }
  WriteText(outDir / "issue.txt", issue);

  for (const char* dir : {"pictures", "inline", "music"}) fs::create_directories(outDir / dir);
  WriteDemoArt(outDir);
  WriteDemoMusic(outDir);
  // Every file that issue.txt names must now exist.
  for (const EntryLine& line : entries) {
    for (const std::string& field : Fields(line)) {
      // A slash marks a field as a file path, so titles must not contain one.
      if (field.find('/') != std::string::npos && !fs::exists(outDir / field)) {
        throw std::runtime_error("asset not written: " + field);
      }
    }
  }
  // These files are named in the head of issue.txt, not in the contents entries, so the loop above
  // does not reach them. Keep the list in step with the lines written there.
  for (const char* file : {"music/zp51_1.s3m", "music/zp51_2.s3m", "pictures/start1.pcx",
                           "pictures/start2.pcx", "background.iff"}) {
    if (!fs::exists(outDir / file))
      throw std::runtime_error(std::string("asset not written: ") + file);
  }
}

}  // namespace zp::demo
