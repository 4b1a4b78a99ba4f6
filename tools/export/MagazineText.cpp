/*
 * Turns the magazine's bytes into coloured UTF-8 runs. SplitArticle cuts an article into lines and
 * passes each to DrawnRuns, which also serves titles through TitleRuns; it acts on the codes and
 * maps the other bytes with GlyphUtf8. PlainText and TitleText join the runs again without their
 * colour.
 */
#include "tools/export/MagazineText.h"

#include "machine/CodePage.h"
#include "machine/Console.h"

namespace zp::exporter {
namespace {

constexpr uint8_t kHighlightOn = 0x02;
constexpr uint8_t kHighlightOff = 0x01;
constexpr uint8_t kPictureCode = 0xFD;

bool EndsLine(uint8_t b) { return b == 0x0D || b == 0x00; }
bool EndsText(uint8_t b) { return b == 0x1A || b == 0xFF; }

}  // namespace

std::string_view GlyphUtf8(uint8_t code) {
  if (machine::IsDisplayAlphabet(code))
    return std::string_view(&machine::kDisplayAlphabet[code - 0xE0], 1);
  return machine::Cp437ToUtf8(code);
}

std::vector<TextRun> DrawnRuns(std::span<const uint8_t> bytes, std::size_t lineBytes,
                               std::vector<PictureMark>* pictures) {
  std::vector<TextRun> runs;
  // The colour model of the drawing: 0x02 saves the colour and takes the
  // highlight, 0x01 takes the saved colour back. A line starts unlit.
  bool lit = false;
  bool saved = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    if (b == kHighlightOn) {
      // Just one colour is kept, so codes do not nest: after 02 02 01 the text stays lit, the
      // second 02 having saved the lit state.
      saved = lit;
      lit = true;
    } else if (b == kHighlightOff) {
      lit = saved;
    } else if (b == kPictureCode) {
      // A picture code as the last byte has no letter and is dropped; otherwise the letter is
      // skipped too, so it is not drawn.
      if (i + 1 < bytes.size()) {
        if (pictures) pictures->push_back({static_cast<char>(bytes[i + 1]), lineBytes});
        ++i;
      }
    } else {
      // Runs start at a drawn character, so codes with nothing between them leave no empty run.
      if (runs.empty() || runs.back().highlighted != lit) runs.push_back({std::string(), lit});
      runs.back().utf8 += GlyphUtf8(b);
    }
  }
  return runs;
}

std::vector<TextLine> SplitArticle(std::span<const uint8_t> text) {
  std::vector<TextLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !EndsLine(text[end]) && !EndsText(text[end])) ++end;
    const bool lineEnd = end < text.size() && EndsLine(text[end]);
    // An empty line with a terminator is kept, but "A" CR LF 1A gives one line, not two.
    if (!lineEnd && end == pos) break;  // nothing left before the end of the text
    TextLine line;
    line.terminated = lineEnd;
    // The added one counts the terminator: "AB" before a CR passes 3.
    line.runs = DrawnRuns(text.subspan(pos, end - pos), end - pos + 1, &line.pictures);
    lines.push_back(std::move(line));
    if (!lineEnd) break;
    // The second byte is skipped unchecked, whatever it is.
    pos = end + 2;  // behind the LF that follows the CR
  }
  return lines;
}

std::string PlainText(const std::vector<TextLine>& lines) {
  std::string out;
  for (const TextLine& line : lines) {
    for (const TextRun& run : line.runs) out += run.utf8;
    if (line.terminated) out += '\n';
  }
  return out;
}

std::vector<TextRun> TitleRuns(std::span<const uint8_t> title) {
  // Cut at the 0x00 first, so that spaces before it count as trailing; a blank title gives no
  // runs.
  std::size_t n = 0;
  while (n < title.size() && title[n] != 0x00) ++n;
  while (n > 0 && title[n - 1] == ' ') --n;
  return DrawnRuns(title.first(n), 0, nullptr);
}

std::string TitleText(std::span<const uint8_t> title) {
  std::string out;
  for (const TextRun& run : TitleRuns(title)) out += run.utf8;
  return out;
}

}  // namespace zp::exporter
