/*
 * Turns the finished Edition into static pages: an index with contents, tunes, downloads and
 * colophon, and one page for each exported article and picture. WriteEdition has each page built
 * as a string and passes it to WriteText. The pages hang together by names built in several
 * places: anchors such as page3 and p2, and the file names from EntryNumber under which the export
 * stored texts and pictures. Where shots of the reader exist, a page lays links over them;
 * otherwise it is set on the character grid. Titles and article text go through HtmlEscape,
 * directly or by Runs, on their way into the markup.
 */
#include "tools/export/Html.h"

#include <cstdio>
#include <sstream>

#include "base/FileNames.h"
#include "front/display/DisplayImage.h"
#include "tools/export/PageShots.h"
#include "tools/zpissue/WholeFile.h"
#include "ui/ScreenLayout.h"

namespace zp::exporter {
namespace {

namespace fs = std::filesystem;

constexpr int kRowHeight = static_cast<int>(kCellHeight);

// The palette holds three bytes a colour, so index 7 is read from bytes 21, 22 and 23. The buffer
// fits exactly: the hash sign, six hex digits and the closing zero.
std::string CssColour(const Palette& palette, uint8_t index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", front::DacTo8(palette[3 * index]),
                front::DacTo8(palette[3 * index + 1]), front::DacTo8(palette[3 * index + 2]));
  return text;
}

// `root` leads from the page to the output folder ("" or "../").
std::string Style(const Edition& edition, const std::string& root) {
  // The sizes below depend on each other. A monospace character is about 0.6 em wide, so at
  // 13.33px one ch is close to 8 px and 80ch to 640 px, while 30 rows of 16 px make the 480 px of
  // the screen. A change of font size or line height moves the text of GridPage off its rows and
  // pictures.
  const Palette& palette = edition.masterPalette;
  const std::string text = CssColour(palette, kTextColour);
  const std::string title = CssColour(palette, kTitleColour);
  const std::string highlight = CssColour(palette, kHighlightColour);
  // The style sheet stands inside each page, so a browser resolves this address from the page's
  // own folder: a page in articles needs the ../ that the index must not have.
  const std::string screen =
      edition.background ? "#000 url(" + root + "pictures/background.png) 0 0/100% 100% no-repeat"
                         : "#000";
  // Wide screens set a page's shot and its text side by side; below about
  // 700 px the shot scales to the width and the text goes under it, wrapping.
  return "<style>\n"
         "body{background:#07070b;color:" +
         text +
         ";margin:0;padding:16px;"
         "font:13.33px/16px \"DejaVu Sans Mono\",\"Liberation Mono\",Consolas,monospace}\n"
         "a{color:" +
         title +
         ";text-decoration:none}a:hover{text-decoration:underline}\n"
         "mark{background:none;color:" +
         highlight +
         "}\n"
         "h1,h2{font:inherit;color:" +
         title +
         ";margin:0 0 16px}\n"
         "nav,.box{width:80ch;max-width:100%;margin:0 auto 16px}nav{display:flex;flex-wrap:wrap}"
         "nav a{margin-right:2ch}\n"
         ".grid{max-width:100%;overflow-x:auto;margin:0 auto 16px;width:80ch}\n"
         ".screen{position:relative;width:80ch;height:480px;overflow:hidden;"
         "background:" +
         screen +
         "}\n"
         ".at{position:absolute;margin:0;font:inherit;white-space:pre;z-index:1}\n"
         ".title{color:" +
         title +
         "}.heading{font-weight:bold}\n"
         ".screen img{position:absolute;z-index:0;image-rendering:pixelated}\n"
         ".picture img{display:block;margin:0 auto;image-rendering:pixelated}\n"
         "img.screen{display:block;max-width:100%;height:auto;aspect-ratio:4/3}\n"
         ".page{display:flex;flex-wrap:wrap;gap:16px;justify-content:center;margin:0 0 24px}\n"
         ".shot{position:relative;width:640px;max-width:100%;flex:none}\n"
         ".shot "
         "img{display:block;width:100%;height:auto;aspect-ratio:4/3;image-rendering:pixelated}\n"
         ".shot a{position:absolute;display:block}.shot a:hover,.shot a:focus{outline:2px solid " +
         title +
         "}\n"
         ".text{margin:0;white-space:pre;font:inherit;min-width:80ch}\n"
         ".list{columns:2;width:80ch;max-width:100%;margin:0 auto 16px;padding:0;list-style:none}\n"
         ".tune{margin:0 0 16px}.tune audio{display:block;margin:4px 0;max-width:100%}\n"
         ".starts{display:flex;flex-wrap:wrap;gap:16px;justify-content:center;margin:0 0 24px}\n"
         ".colophon{color:inherit}\n"
         "@media (max-width:700px){body{padding:8px}"
         ".page{flex-direction:column;align-items:center}"
         ".text{min-width:0;width:100%;white-space:pre-wrap;overflow-wrap:anywhere}"
         ".list{columns:1}}\n"
         "</style>\n";
}

// Takes the title as plain text and escapes it here, so a title from Runs would be escaped twice.
// The body is left open; each caller adds the closing tags.
std::string Head(const Edition& edition, const std::string& root, const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         HtmlEscape(title) + "</title>\n" + Style(edition, root) + "</head>\n<body>\n";
}

// Text placed on the 80 x 30 grid of the screen, as the reader draws it.
std::string At(unsigned column, unsigned row, const std::string& cls, const std::string& html) {
  return "<div class=\"at" + (cls.empty() ? "" : " " + cls) +
         "\" style=\"left:" + std::to_string(column) +
         "ch;top:" + std::to_string(kRowHeight * row) + "px\">" + html + "</div>\n";
}

// The result is finished markup for the content of an element. Do not escape it again or put it
// into an attribute, where the mark tags would show; PlainTitle with HtmlEscape serves there.
std::string Runs(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& run : runs) {
    if (run.highlighted) {
      out += "<mark>" + HtmlEscape(run.utf8) + "</mark>";
    } else {
      out += HtmlEscape(run.utf8);
    }
  }
  return out;
}

// Drops the highlights and does not escape: a caller that puts the result into a page must pass it
// through HtmlEscape.
std::string PlainTitle(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& run : runs) out += run.utf8;
  return out;
}

// The remainder keeps the number to two digits and within the buffer: 7 gives 07, 112 gives 12.
std::string Two(unsigned n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", n % 100);
  return text;
}

// Path of an entry's page from the output folder.
std::string PagePath(const EditionEntry& entry, unsigned number) {
  // A stored file has no page, so its link leads to the file itself. An empty path comes back for
  // headings and for items whose export failed, so callers test link or HasPage first.
  switch (entry.link) {
    case EditionEntry::Link::Article: return "articles/" + EntryNumber(number) + ".html";
    case EditionEntry::Link::Picture: return "pictures/" + EntryNumber(number) + ".html";
    case EditionEntry::Link::File: return "files/" + EntryNumber(number) + ".bin";
    case EditionEntry::Link::None: break;
  }
  return {};
}

// Stored files are left out on purpose of the walk from page to page: they have a path but nothing
// to navigate from.
bool HasPage(const EditionEntry& entry) {
  return entry.link == EditionEntry::Link::Article || entry.link == EditionEntry::Link::Picture;
}

bool WriteText(const fs::path& path, const std::string& text, std::ostream& err) {
  if (!issue::ReplaceWholeFile(
          path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
    err << "zpexport: " << path.string() << ": cannot be written\n";
    return false;
  }
  return true;
}

// The entry behind `number` in direction `step` that has a page, or -1.
int NeighbourWithPage(const Edition& edition, unsigned number, int step) {
  // Signed, because a walk backwards ends at -1. The range is tested before the entry is looked
  // at, and step must not be 0, or the loop could stay on one entry for ever. From 5 with step -1,
  // if 4 is a heading and 3 an article, the result is 3.
  int other = static_cast<int>(number) + step;
  while (other >= 0 && other < static_cast<int>(kContentsEntries) &&
         !HasPage(edition.entries[static_cast<std::size_t>(other)]))
    other += step;
  return other >= 0 && other < static_cast<int>(kContentsEntries) ? other : -1;
}

std::string Navigation(const Edition& edition, unsigned number) {
  // The contents anchors count from 1 and entries from 0: the first kEntriesPerPage entries lead
  // to page1. ContentsLink repeats this sum and ContentsPage sets the ids, so all three must
  // agree. The links start with ../ and suit only pages one folder down.
  std::string nav = "<nav><a href=\"../index.html#page" +
                    std::to_string(number / kEntriesPerPage + 1) + "\">Tartalom</a>";
  for (int step : {-1, 1}) {
    const int other = NeighbourWithPage(edition, number, step);
    const char* label = step < 0 ? "&laquo; El&#337;z&#337;" : "K&ouml;vetkez&#337; &raquo;";
    if (other >= 0) {
      const auto n = static_cast<unsigned>(other);
      nav += "<a href=\"../" + PagePath(edition.entries[n], n) + "\">" + label + "</a>";
    }
  }
  return nav + "</nav>\n";
}

// A share of the screen's width or height, as a CSS percentage: the links
// scale with the shot.
std::string Share(unsigned pixels, unsigned whole) {
  // For example 160 of 640 gives 25% and 8 of 640 gives 1.25%. The 100.0 makes the division one of
  // floating point; whole numbers would lose the fraction and shift the link.
  char text[16];
  std::snprintf(text, sizeof text, "%.4g%%", 100.0 * pixels / whole);
  return text;
}

// A link laid over the screen picture at the given pixel rectangle.
std::string Hotspot(const std::string& href, const std::string& label, unsigned x, unsigned y,
                    unsigned w, unsigned h) {
  // The link has no content, so the label is given as tooltip and as the name for screen readers.
  // It goes in as it stands: callers pass entities or text already escaped.
  return "<a href=\"" + href + "\" title=\"" + label + "\" aria-label=\"" + label +
         "\" style=\"left:" + Share(x, kScreenWidth) + ";top:" + Share(y, kScreenHeight) +
         ";width:" + Share(w, kScreenWidth) + ";height:" + Share(h, kScreenHeight) + "\"></a>";
}

// Where the bar's other buttons lead in the edition: the disk (save mode) to
// the downloads, ZENE to the tunes, DOS (leaving the reader) to the colophon.
struct BarTargets {
  std::string save;
  std::string music;
  std::string exit;
};

// The button bar's place: previous, next, the contents button and the
// three others.
std::string ButtonBar(const std::string& previous, const std::string& next,
                      const std::string& contents, const BarTargets& others) {
  std::string html;
  const auto button = [&](int place, const std::string& href, const std::string& label) {
    // An empty target leaves the button without a link: the first contents page has no previous
    // one, and contents pages pass no contents link.
    if (!href.empty()) {
      const PixelRect r = ButtonRect(place);
      html += Hotspot(href, label, r.left, r.top, r.width, r.height);
    }
  };
  button(kPreviousPlace, previous, "El&#337;z&#337;");
  button(kNextPlace, next, "K&ouml;vetkez&#337;");
  button(kContentsPlace, contents, "Tartalom");
  button(kSavePlace, others.save, "Let&ouml;lt&eacute;s");
  button(kMusicPlace, others.music, "Zene");
  button(kExitPlace, others.exit, "Colophon");
  return html;
}

// The page of the neighbour in direction `step`, from a page one folder down.
std::string NeighbourLink(const Edition& edition, unsigned number, int step) {
  const int other = NeighbourWithPage(edition, number, step);
  if (other < 0) return {};
  const auto n = static_cast<unsigned>(other);
  // Navigation links to the top of the neighbour's page, while this link stands for the reader's
  // own button and may add an anchor.
  std::string href = "../" + PagePath(edition.entries[n], n);
  // Going back into an article opens its last page.
  if (step < 0 && edition.entries[n].link == EditionEntry::Link::Article)
    href += "#p" + std::to_string(ReaderPages(edition.entries[n]));
  return href;
}

std::string ContentsLink(unsigned number) {
  return "../index.html#page" + std::to_string(number / kEntriesPerPage + 1);
}

// The text of one reader page, selectable, highlights marked.
std::string PageText(const EditionEntry& entry, std::size_t page) {
  std::string text;
  // Past the last line the loop does not run and the text is empty. That happens when the
  // terminated lines fill the pages exactly, as ReaderPages then counts one page more.
  const std::size_t first = page * kPageLines;
  for (std::size_t n = first; n < entry.lines.size() && n < first + kPageLines; ++n)
    text += Runs(entry.lines[n].runs) + "\n";
  return text;
}

// Without the reader's shots: the page laid out on the reader's grid over
// the background.
std::string GridPage(const Edition& edition, unsigned number, std::size_t page, std::size_t pages) {
  const EditionEntry& entry = edition.entries[number];
  std::string html = "<div class=\"grid\"><div class=\"screen\">\n";
  html += At(kReaderStatus.column, kReaderStatus.row, "", Runs(entry.title));
  html += At(kReaderStatus.column + 41, kReaderStatus.row, "",
             Two(static_cast<unsigned>(page + 1)) + "/" + Two(static_cast<unsigned>(pages)));
  const std::size_t first = page * kPageLines;
  for (std::size_t n = first; n < entry.lines.size() && n < first + kPageLines; ++n) {
    const std::size_t row = kFirstTextRow + (n - first);
    // Pictures sit where the reader draws them, the top edge on the line's
    // own text row.
    for (const PictureMark& mark : entry.lines[n].pictures) {
      // Letters A and B become 0 and 1, the places ExportArticle filled. Other letters, and
      // pictures that were not written, have no file to show and are passed over.
      const int k = mark.letter - 'A';
      if (k < 0 || k > 1 || !entry.inlines[static_cast<std::size_t>(k)]) continue;
      const PictureSize& size = *entry.inlines[static_cast<std::size_t>(k)];
      html += "<img src=\"../inline/" + EntryNumber(number) + "-" + mark.letter +
              ".png\" alt=\"\" width=\"" + std::to_string(size.width) + "\" height=\"" +
              std::to_string(size.height) +
              "\" style=\"left:" + std::to_string(InlinePictureColumn(mark.lineBytes)) +
              "ch;top:" + std::to_string(InlinePictureY(static_cast<uint32_t>(row))) + "px\">\n";
    }
  }
  // The whole page is one block placed at the first text row, not line by line. Its lines meet the
  // picture rows only while the line height in Style equals kRowHeight.
  html += "<pre class=\"at\" style=\"left:" + std::to_string(kTextColumn) +
          "ch;top:" + std::to_string(kRowHeight * kFirstTextRow) + "px\">" + PageText(entry, page) +
          "</pre>\n</div></div>\n";
  return html;
}

std::string ArticlePage(const Edition& edition, unsigned number) {
  const EditionEntry& entry = edition.entries[number];
  const std::string title = PlainTitle(entry.title);
  std::string html = Head(edition, "../", title) + Navigation(edition, number);
  html += "<h1 class=\"box\">" + Runs(entry.title) + "</h1>\n";
  // NeighbourLink uses the same count for its anchor to the last page, so sections must be
  // numbered from p1 up to this number whether they show a shot or the grid.
  const std::size_t pages = ReaderPages(entry);
  for (std::size_t page = 0; page < pages; ++page) {
    const std::string id = "p" + std::to_string(page + 1);
    if (!entry.shots) {
      html +=
          "<section id=\"" + id + "\">\n" + GridPage(edition, number, page, pages) + "</section>\n";
      continue;
    }
    // The reader's previous / next buttons turn pages; at the article's
    // ends they lead to the neighbouring items.
    const std::string previous =
        page > 0 ? "#p" + std::to_string(page) : NeighbourLink(edition, number, -1);
    // page counts from 0 and the ids from 1, hence the + 2: on the third page, index 2 and id p3,
    // the previous link is p2 and the next p4.
    const std::string next =
        page + 1 < pages ? "#p" + std::to_string(page + 2) : NeighbourLink(edition, number, 1);
    // Only the file name is kept, so the shot has to lie in the same folder as the article's page.
    const std::string shot =
        fs::path(ArticleShotName(number, static_cast<unsigned>(page + 1))).filename().string();
    html += "<section class=\"page\" id=\"" + id + "\">\n<div class=\"shot\"><img src=\"" + shot +
            "\" width=\"640\" height=\"480\" alt=\"" + HtmlEscape(title) + ", " +
            std::to_string(page + 1) + "/" + std::to_string(pages) + "\">" +
            ButtonBar(previous, next, ContentsLink(number),
                      {"../texts/" + EntryNumber(number) + ".txt", "../index.html#music",
                       "../index.html#colophon"}) +
            "</div>\n<pre class=\"text\">" + PageText(entry, page) + "</pre>\n</section>\n";
  }
  return html + Navigation(edition, number) + "</body>\n</html>\n";
}

// The image is named without a folder because the page is written into pictures beside it. The
// size is fixed at 640 by 480 whatever the picture's own.
std::string PicturePage(const Edition& edition, unsigned number) {
  const EditionEntry& entry = edition.entries[number];
  std::string html = Head(edition, "../", PlainTitle(entry.title)) + Navigation(edition, number);
  html += "<h1 class=\"box\">" + Runs(entry.title) + "</h1>\n";
  // The small mode fills the same 4:3 screen as the large one.
  html += "<div class=\"picture\"><img class=\"screen\" src=\"" + EntryNumber(number) +
          ".png\" alt=\"" + HtmlEscape(PlainTitle(entry.title)) +
          "\" width=\"640\" height=\"480\"></div>\n";
  return html + "</body>\n</html>\n";
}

// An entry without a link is shown as a heading. That covers an item whose export failed too, so a
// dead link never appears in the contents.
std::string ContentsTitle(const EditionEntry& entry, unsigned number) {
  if (entry.link == EditionEntry::Link::None)
    return "<span class=\"title heading\">" + Runs(entry.title) + "</span>";
  return "<a href=\"" + PagePath(entry, number) + "\">" + Runs(entry.title) + "</a>";
}

// One contents page as the reader shows it: its shot with the titles and
// the page buttons as links, then the titles as text.
std::string ContentsPage(const Edition& edition, unsigned p) {
  std::string html = "<section id=\"page" + std::to_string(p + 1) +
                     "\">\n<h2 class=\"box\">Tartalom " + Two(p + 1) + "/08</h2>\n";
  std::string list = "<ul class=\"list\">\n";
  std::string spots;
  for (unsigned i = 0; i < kEntriesPerPage; ++i) {
    const unsigned number = p * kEntriesPerPage + i;
    const EditionEntry& entry = edition.entries[number];
    // The first half of the entries fills the left column from the top and the second half the
    // right. With half = kEntriesPerPage / 2, entry half + 3 goes to the right column, three rows
    // below the first. The loop for the grid further down repeats this sum.
    const unsigned column = i < kEntriesPerPage / 2 ? kContentsLeftColumn : kContentsRightColumn;
    const unsigned row = kFirstTextRow + i % (kEntriesPerPage / 2);
    // An empty title keeps its line in the list, so that the entries after it stay level with
    // their places on the screen.
    list += "<li>" + (entry.title.empty() ? std::string("&nbsp;") : ContentsTitle(entry, number)) +
            "</li>\n";
    // The link covers the full title width and one row, not just the letters. The spots are
    // collected in any case but used only when there are shots.
    if (entry.link != EditionEntry::Link::None)
      spots += Hotspot(PagePath(entry, number), HtmlEscape(PlainTitle(entry.title)),
                       kCellWidth * column, kRowHeight * row, kCellWidth * kTitleCells, kRowHeight);
  }
  list += "</ul>\n";
  if (edition.pageShots) {
    // p counts from 0 and the anchors from 1, so the page before has the number p itself: for p =
    // 2 the links are page2 and page4. The ends get an empty target and so no button.
    const std::string previous = p > 0 ? "#page" + std::to_string(p) : "";
    const std::string next = p + 1 < kContentsPages ? "#page" + std::to_string(p + 2) : "";
    html += "<div class=\"page\"><div class=\"shot\"><img src=\"" + ContentsShotName(p + 1) +
            "\" width=\"640\" height=\"480\" alt=\"Tartalom " + Two(p + 1) + "/08\">" + spots +
            ButtonBar(previous, next, "", {"#downloads", "#music", "#colophon"}) + "</div></div>\n";
  } else {
    html += "<div class=\"grid\"><div class=\"screen\">\n";
    // Takes only the status text up to the page digits and adds the number anew. The total 08 is
    // written out here and in the headings, so it has to follow kContentsPages by hand.
    html += At(kContentsStatus.column, kContentsStatus.row, "",
               std::string(kContentsStatusText, kStatusPageDigit) + Two(p + 1) + "/08");
    for (unsigned i = 0; i < kEntriesPerPage; ++i) {
      const unsigned number = p * kEntriesPerPage + i;
      const EditionEntry& entry = edition.entries[number];
      if (entry.title.empty()) continue;
      const unsigned column = i < kEntriesPerPage / 2 ? kContentsLeftColumn : kContentsRightColumn;
      html += At(column, kFirstTextRow + i % (kEntriesPerPage / 2), "title",
                 ContentsTitle(entry, number));
    }
    html += "</div></div>\n";
  }
  return html + list + "</section>\n";
}

std::string TuneBlock(const Edition& edition, unsigned k) {
  const Tune& tune = edition.tunes[k];
  const std::string module = kModuleFiles[k];
  // The same stem and ending as in WriteAudio of Export.cpp. Player and download appear each by
  // its own flag, so a tune may have one without the other.
  const std::string file = "music/" + fs::path(module).stem().string();
  std::string html =
      "<div class=\"tune\"><div><span class=\"title\">" +
      HtmlEscape(tune.title.empty() ? "Tune " + std::to_string(k + 1) : tune.title) + "</span>" +
      (edition.credit.empty() ? "" : " &ndash; " + HtmlEscape(edition.credit)) + "</div>\n";
  if (tune.audio)
    html += "<audio controls preload=\"metadata\" src=\"" + file + ".opus\"></audio>\n";
  if (tune.module)
    html += "<div><a href=\"music/" + module + "\" download>" + module +
            "</a> (the module itself)</div>\n";
  return html + "</div>\n";
}

// The edition's files of what save mode writes: each article as text, each
// picture, each stored file, in contents order, and the two modules.
std::string DownloadsBlock(const Edition& edition) {
  std::string list;
  for (unsigned n = 0; n < kContentsEntries; ++n) {
    const EditionEntry& entry = edition.entries[n];
    std::string href;
    switch (entry.link) {
      case EditionEntry::Link::Article: href = "texts/" + EntryNumber(n) + ".txt"; break;
      case EditionEntry::Link::Picture: href = "pictures/" + EntryNumber(n) + ".png"; break;
      case EditionEntry::Link::File: href = PagePath(entry, n); break;
      // Inside the switch this continues the loop over the entries, so a heading adds no line to
      // the list.
      case EditionEntry::Link::None: continue;
    }
    // The plain title is tested because Runs can give mark tags around nothing, which would look
    // filled; an entry without a title is listed by its number.
    const std::string title = PlainTitle(entry.title).empty() ? EntryNumber(n) : Runs(entry.title);
    list += "<li><a href=\"" + href + "\" download>" + title + "</a></li>\n";
  }
  for (unsigned k = 0; k < 2; ++k) {
    if (!edition.tunes[k].module) continue;
    const std::string name = kModuleFiles[k];
    list += "<li><a href=\"music/" + name + "\" download>" + name + "</a></li>\n";
  }
  return "<section class=\"box\" id=\"downloads\">\n<h2>Let&ouml;lt&eacute;sek</h2>\n"
         "<details><summary>Amit a lemez gombja ment: a cikkek sz&ouml;vegk&eacute;nt, a "
         "k&eacute;pek, "
         "a f&aacute;jlok &eacute;s a zen&eacute;k</summary>\n<ul class=\"list\">\n" +
         list + "</ul>\n</details>\n</section>\n";
}

// The ids music, downloads and colophon set here and in DownloadsBlock are the targets of the
// button bar, on article pages as well, so they cannot be renamed in one place alone.
std::string IndexPage(const Edition& edition) {
  std::string html = Head(edition, "", "ZEPHYRILLON #51");
  html += "<h1 class=\"box\">ZEPHYRILLON #51</h1>\n<nav>";
  for (unsigned p = 1; p <= kContentsPages; ++p)
    html += "<a href=\"#page" + std::to_string(p) + "\">" + Two(p) + "</a>";
  html +=
      "<a href=\"#music\">Zene</a><a href=\"#downloads\">Let&ouml;lt&eacute;sek</a>"
      "<a href=\"#colophon\">Colophon</a></nav>\n";
  html += "<div class=\"starts\">\n";
  // A start-up picture that was not exported is left out instead of showing as a broken image.
  const auto start = [&](bool present, const std::string& path, const std::string& label) {
    if (present)
      html += "<img class=\"screen\" src=\"" + path + "\" width=\"640\" height=\"480\" alt=\"" +
              label + "\">\n";
  };
  start(edition.startPicture1, "pictures/start1.png", "Nyit&oacute;k&eacute;p 1");
  start(edition.startPicture2, "pictures/start2.png", "Nyit&oacute;k&eacute;p 2");
  html += "</div>\n";
  for (unsigned p = 0; p < kContentsPages; ++p) html += ContentsPage(edition, p);
  html += "<section class=\"box\" id=\"music\">\n<h2>Zene</h2>\n";
  for (unsigned k = 0; k < 2; ++k) html += TuneBlock(edition, k);
  html += "</section>\n" + DownloadsBlock(edition);
  html +=
      "<section class=\"box colophon\" id=\"colophon\" lang=\"en\">\n<h2>Colophon</h2>\n"
      "<p>Issue 51 of the Hungarian disk magazine ZEPHYRILLON, as a web edition. The contents "
      "and article pages are shots of the magazine's reader program running on a virtual PC, "
      "each beside its text; the tunes are played by the reader's own module player, one pass "
      "with its fade at the end, and encoded as Opus.</p>\n"
      "<p>Made by zpexport from the built issue; the same tool writes the issue back as an "
      "editable source folder.</p>\n";
  if (edition.background)
    html +=
        "<p>The reader's background: <a href=\"pictures/background.png\">background.png</a>.</p>\n";
  return html + "</section>\n</body>\n</html>\n";
}

}  // namespace

// Both kinds of quote are replaced, so the result fits attributes as well as content. Bytes of
// UTF-8 letters pass unchanged. Escape a text once only: a second pass turns the ampersand of an
// entity into another entity.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Gives file names their number, 7 as 007. The remainder holds it to three digits, so entry
// numbers must stay below 1000, or two entries would share a name.
std::string EntryNumber(unsigned number) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", number % 1000);
  return text;
}

// Counts only lines that were ended, and one page is always there. With kPageLines ended lines the
// result is 2, with one fewer it is 1, and an empty article has 1. The shots, the anchors and the
// page counter all rest on this number.
unsigned ReaderPages(const EditionEntry& entry) {
  std::size_t ended = 0;
  for (const TextLine& line : entry.lines) ended += line.terminated ? 1 : 0;
  return static_cast<unsigned>(ended / kPageLines + 1);
}

bool WriteEdition(const Edition& edition, const fs::path& outDir, std::ostream& err) {
  // The result is joined with &=, which still makes the call on its right, so one page that cannot
  // be written does not stop the rest. Export counts a false result as a single failure, however
  // many pages it stands for.
  bool ok = WriteText(outDir / "index.html", IndexPage(edition), err);
  for (unsigned n = 0; n < kContentsEntries; ++n) {
    const EditionEntry& entry = edition.entries[n];
    if (entry.link == EditionEntry::Link::Article)
      ok &=
          WriteText(outDir / "articles" / (EntryNumber(n) + ".html"), ArticlePage(edition, n), err);
    if (entry.link == EditionEntry::Link::Picture)
      ok &=
          WriteText(outDir / "pictures" / (EntryNumber(n) + ".html"), PicturePage(edition, n), err);
  }
  return ok;
}

}  // namespace zp::exporter
