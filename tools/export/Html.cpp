#include "tools/export/Html.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "front/display/DisplayImage.h"

namespace zp::exporter {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kLinesPerPage = 20;
constexpr int kRowHeight = 16;
constexpr uint8_t kTextColour = 0x24;
constexpr uint8_t kTitleColour = 0xFE;
constexpr uint8_t kHighlightColour = 0xFA;
constexpr unsigned kStatusRow = 4;
constexpr unsigned kStatusColumn = 22;  // the article reader's status line
constexpr std::size_t kFirstTextRow = 6;

std::string CssColour(const Palette& palette, uint8_t index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", front::DacTo8(palette[3 * index]),
                front::DacTo8(palette[3 * index + 1]), front::DacTo8(palette[3 * index + 2]));
  return text;
}

// `root` leads from the page to the output folder ("" or "../").
std::string Style(const Edition& edition, const std::string& root) {
  const Palette& palette = edition.masterPalette;
  const std::string text = CssColour(palette, kTextColour);
  const std::string title = CssColour(palette, kTitleColour);
  const std::string highlight = CssColour(palette, kHighlightColour);
  const std::string screen =
      edition.background ? "#000 url(" + root + "pictures/background.png) 0 0/100% 100% no-repeat"
                         : "#000";
  return "<style>\n"
         "body{background:#07070b;color:" + text +
         ";margin:0;padding:16px;"
         "font:13.33px/16px \"DejaVu Sans Mono\",\"Liberation Mono\",Consolas,monospace}\n"
         "a{color:" + title + ";text-decoration:none}a:hover{text-decoration:underline}\n"
         "mark{background:none;color:" + highlight + "}\n"
         "h1,h2{font:inherit;color:" + title + ";margin:0 0 16px}\n"
         "nav,.box{width:80ch;margin:0 auto 16px}nav a{margin-right:2ch}\n"
         ".screen{position:relative;width:80ch;height:480px;margin:0 auto 16px;overflow:hidden;"
         "background:" + screen + "}\n"
         ".at{position:absolute;margin:0;font:inherit;white-space:pre;z-index:1}\n"
         ".title{color:" + title + "}.heading{font-weight:bold}\n"
         ".screen img{position:absolute;z-index:0;image-rendering:pixelated}\n"
         ".picture img{display:block;margin:0 auto;image-rendering:pixelated}\n"
         "</style>\n";
}

std::string Head(const Edition& edition, const std::string& root, const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         HtmlEscape(title) + "</title>\n" + Style(edition, root) + "</head>\n<body>\n";
}

// Text placed on the 80 x 30 grid of the screen, as the reader draws it.
std::string At(unsigned column, unsigned row, const std::string& cls, const std::string& html) {
  return "<div class=\"at" + (cls.empty() ? "" : " " + cls) + "\" style=\"left:" +
         std::to_string(column) + "ch;top:" + std::to_string(kRowHeight * row) + "px\">" + html +
         "</div>\n";
}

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

std::string PlainTitle(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& run : runs) out += run.utf8;
  return out;
}

std::string Two(unsigned n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", n % 100);
  return text;
}

// Path of an entry's page from the output folder.
std::string PagePath(const EditionEntry& entry, unsigned number) {
  switch (entry.link) {
    case EditionEntry::Link::Article:
      return "articles/" + EntryNumber(number) + ".html";
    case EditionEntry::Link::Picture:
      return "pictures/" + EntryNumber(number) + ".html";
    case EditionEntry::Link::File:
      return "files/" + EntryNumber(number) + ".bin";
    case EditionEntry::Link::None:
      break;
  }
  return {};
}

bool HasPage(const EditionEntry& entry) {
  return entry.link == EditionEntry::Link::Article || entry.link == EditionEntry::Link::Picture;
}

bool WriteText(const fs::path& path, const std::string& text, std::ostream& err) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) {
    err << "zpexport: " << path.string() << ": cannot be written\n";
    return false;
  }
  return true;
}

std::string Navigation(const Edition& edition, unsigned number) {
  std::string nav = "<nav><a href=\"../index.html#page" +
                    std::to_string(number / kEntriesPerPage + 1) + "\">Tartalom</a>";
  for (int step : {-1, 1}) {
    int other = static_cast<int>(number) + step;
    while (other >= 0 && other < static_cast<int>(kContentsEntries) &&
           !HasPage(edition.entries[static_cast<std::size_t>(other)]))
      other += step;
    const char* label = step < 0 ? "&laquo; El&#337;z&#337;" : "K&ouml;vetkez&#337; &raquo;";
    if (other >= 0 && other < static_cast<int>(kContentsEntries)) {
      const auto n = static_cast<unsigned>(other);
      nav += "<a href=\"../" + PagePath(edition.entries[n], n) + "\">" + label + "</a>";
    }
  }
  return nav + "</nav>\n";
}

std::string ArticlePage(const Edition& edition, unsigned number) {
  const EditionEntry& entry = edition.entries[number];
  const std::string title = PlainTitle(entry.title);
  std::string html = Head(edition, "../", title) + Navigation(edition, number);
  // The reader's page table: a page starts behind every 20th line, so an
  // article of 20 lines has a second, empty page.
  std::size_t ended = 0;
  for (const TextLine& line : entry.lines) ended += line.terminated ? 1 : 0;
  const std::size_t pages = ended / kLinesPerPage + 1;
  for (std::size_t page = 0; page < pages; ++page) {
    html += "<div class=\"screen\">\n";
    html += At(kStatusColumn, kStatusRow, "", Runs(entry.title));
    html += At(kStatusColumn + 41, kStatusRow, "",
               Two(static_cast<unsigned>(page + 1)) + "/" + Two(static_cast<unsigned>(pages)));
    std::string text;
    const std::size_t first = page * kLinesPerPage;
    for (std::size_t n = first; n < entry.lines.size() && n < first + kLinesPerPage; ++n) {
      const TextLine& line = entry.lines[n];
      const std::size_t row = kFirstTextRow + (n - first);
      // Pictures sit where the reader draws them: column lineBytes + 2, the
      // top edge on the line's own text row.
      for (const PictureMark& mark : line.pictures) {
        const int k = mark.letter - 'A';
        if (k < 0 || k > 1 || !entry.inlines[static_cast<std::size_t>(k)]) continue;
        const PictureSize& size = *entry.inlines[static_cast<std::size_t>(k)];
        html += "<img src=\"../inline/" + EntryNumber(number) + "-" + mark.letter +
                ".png\" alt=\"\" width=\"" + std::to_string(size.width) + "\" height=\"" +
                std::to_string(size.height) + "\" style=\"left:" +
                std::to_string(mark.lineBytes + 2) + "ch;top:" + std::to_string(kRowHeight * row) +
                "px\">\n";
      }
      text += Runs(line.runs);
      text += '\n';
    }
    html += "<pre class=\"at\" style=\"left:2ch;top:" + std::to_string(kRowHeight * kFirstTextRow) +
            "px\">" + text + "</pre>\n</div>\n";
  }
  return html + Navigation(edition, number) + "</body>\n</html>\n";
}

std::string PicturePage(const Edition& edition, unsigned number) {
  const EditionEntry& entry = edition.entries[number];
  std::string html = Head(edition, "../", PlainTitle(entry.title)) + Navigation(edition, number);
  html += "<h1 class=\"box\">" + Runs(entry.title) + "</h1>\n";
  // The small mode fills the same screen as the large one.
  html += "<div class=\"picture\"><img src=\"" + EntryNumber(number) + ".png\" alt=\"" +
          HtmlEscape(PlainTitle(entry.title)) + "\" width=\"640\" height=\"480\"></div>\n";
  return html + "</body>\n</html>\n";
}

std::string ContentsTitle(const EditionEntry& entry, unsigned number) {
  if (entry.link == EditionEntry::Link::None)
    return "<span class=\"title heading\">" + Runs(entry.title) + "</span>";
  return "<a href=\"" + PagePath(entry, number) + "\">" + Runs(entry.title) + "</a>";
}

std::string IndexPage(const Edition& edition) {
  std::string html = Head(edition, "", "ZEPHYRILLON #51");
  html += "<nav>";
  for (unsigned p = 1; p <= kContentsPages; ++p)
    html += "<a href=\"#page" + std::to_string(p) + "\">" + Two(p) + "</a>";
  html += "<a href=\"#extras\">K&eacute;pek, zene</a></nav>\n";
  for (unsigned p = 0; p < kContentsPages; ++p) {
    html += "<div class=\"screen\" id=\"page" + std::to_string(p + 1) + "\">\n";
    html += At(32, kStatusRow, "", "ZEPHYRILLON #51            page " + Two(p + 1) + "/08");
    for (unsigned i = 0; i < kEntriesPerPage; ++i) {
      const unsigned number = p * kEntriesPerPage + i;
      const EditionEntry& entry = edition.entries[number];
      if (entry.title.empty()) continue;
      const unsigned column = i < kEntriesPerPage / 2 ? 4 : 44;
      html += At(column, kFirstTextRow + i % (kEntriesPerPage / 2), "title",
                 ContentsTitle(entry, number));
    }
    html += "</div>\n";
  }
  html += "<div class=\"box\" id=\"extras\">\n<h2>K&eacute;pek &eacute;s zene</h2>\n";
  const auto link = [&](bool present, const std::string& path, const std::string& label) {
    if (present) html += "<div><a href=\"" + path + "\">" + label + "</a></div>\n";
  };
  link(edition.startPicture1, "pictures/start1.png", "Nyit&oacute;k&eacute;p 1");
  link(edition.startPicture2, "pictures/start2.png", "Nyit&oacute;k&eacute;p 2");
  link(edition.background, "pictures/background.png", "H&aacute;tt&eacute;r");
  link(edition.modules[0], "music/ZP_51_1.S3M", "ZP_51_1.S3M");
  link(edition.modules[1], "music/ZP_51_2.S3M", "ZP_51_2.S3M");
  return html + "</div>\n</body>\n</html>\n";
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string EntryNumber(unsigned number) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", number % 1000);
  return text;
}

bool WriteEdition(const Edition& edition, const fs::path& outDir, std::ostream& err) {
  bool ok = WriteText(outDir / "index.html", IndexPage(edition), err);
  for (unsigned n = 0; n < kContentsEntries; ++n) {
    const EditionEntry& entry = edition.entries[n];
    if (entry.link == EditionEntry::Link::Article)
      ok &= WriteText(outDir / "articles" / (EntryNumber(n) + ".html"), ArticlePage(edition, n), err);
    if (entry.link == EditionEntry::Link::Picture)
      ok &= WriteText(outDir / "pictures" / (EntryNumber(n) + ".html"), PicturePage(edition, n), err);
  }
  return ok;
}

}  // namespace zp::exporter
