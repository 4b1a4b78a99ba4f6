#include "tools/demo/ArticleLayout.h"

#include <algorithm>
#include <stdexcept>

#include "tools/demo/TextUtil.h"
#include "ui/ScreenLayout.h"

namespace zp::demo {
namespace {

constexpr int kCellW = static_cast<int>(kCellWidth);
constexpr int kCellH = static_cast<int>(kCellHeight);

// Pictures stay inside x 184-624 and y 112-407: below a page's first line,
// right of the text column's first half and clear of the screen's edges.
struct PictureArea {
  int left;
  int rightEnd;   // the first column of pixels past it
  int bottomEnd;  // the first row of pixels below it
};
constexpr PictureArea kPictureArea{184, 624, 408};
// A narrow picture stands at the right, its edge before x 616; a wide one
// in the middle of the screen.
constexpr int kNarrowPicture = 280;
constexpr int kNarrowRightEnd = 616;
// The first page line a picture may start on (never a page's top line), and
// the narrowest text worth setting beside one.
constexpr int kFirstPictureLine = 1;
constexpr int kLeastBesideWidth = 23;

}  // namespace

int ArticleLayout::CurrentSize() {
  for (; counted_ < lines_.size(); ++counted_) size_ += EncodedLength(lines_[counted_]) + 2;
  return size_;
}

void ArticleLayout::AddParagraphs(const Unit& paragraphs, bool continues) {
  for (const std::string& p : paragraphs) {
    if (!lines_.empty() && !lines_.back().empty() && !continues) lines_.push_back("");
    continues = false;
    if (!p.empty() && p[0] == '\n') {
      size_t start = 1;
      while (start <= p.size()) {
        size_t end = p.find('\n', start);
        if (end == std::string::npos) end = p.size();
        lines_.push_back("    " + p.substr(start, end - start));
        start = end + 1;
      }
      continue;
    }
    for (std::string& l : WrapParagraph(p, kBodyWidth)) lines_.push_back(std::move(l));
  }
}

Unit ArticleLayout::PlacePicture(char letter, const InlineSlot& slot, const Unit& beside,
                                 bool& continues, const std::string& title) {
  continues = false;
  const int height = std::max(slot.height, 1);
  const int rows = (height + kCellH - 1) / kCellH;
  // The page line index of the lowest start.
  const int lastStart =
      (kPictureArea.bottomEnd - static_cast<int>(InlinePictureY(kFirstTextRow)) - height) / kCellH;
  if (lastStart < kFirstPictureLine || slot.width > kPictureArea.rightEnd - kPictureArea.left)
    throw std::runtime_error("inline picture too large");
  if (!lines_.empty() && !lines_.back().empty()) lines_.push_back("");
  int pos = static_cast<int>(lines_.size()) % static_cast<int>(kPageLines);
  while (pos < kFirstPictureLine || pos > lastStart) {
    lines_.push_back("");
    pos = static_cast<int>(lines_.size()) % static_cast<int>(kPageLines);
  }
  int x;
  if (slot.width <= kNarrowPicture) {
    x = (kNarrowRightEnd - slot.width) / kCellW * kCellW;
  } else {
    x = (static_cast<int>(kScreenWidth) - slot.width) / 2 / kCellW * kCellW;
  }
  x = std::clamp(x, kPictureArea.left, (kPictureArea.rightEnd - slot.width) / kCellW * kCellW);
  // The bytes of the picture's line before its CR that put the picture at x.
  const int lineBytes = static_cast<int>(LineBytesForPictureAt(static_cast<uint32_t>(x))) - 1;
  // A highlight's two markup bytes count towards the line's length, which
  // places the picture: the text beside keeps room for one, and for the
  // picture code's two bytes.
  const int besideWidth = lineBytes - 4;

  // The paragraphs of `beside` fill the rows left of the picture, a blank
  // row between two; the one the rows end in goes on below.
  std::vector<std::string> left;
  Unit rest = beside;
  while (besideWidth >= kLeastBesideWidth && !rest.empty() && rest.front()[0] != '\n') {
    const size_t gap = left.empty() ? 0 : 1;
    if (left.size() + gap >= static_cast<size_t>(rows)) break;
    const size_t room = static_cast<size_t>(rows) - left.size() - gap;
    if (!left.empty()) left.emplace_back();
    std::vector<std::string> wrapped = WrapParagraph(rest.front(), besideWidth);
    const size_t take = std::min(wrapped.size(), room);
    left.insert(left.end(), wrapped.begin(), wrapped.begin() + static_cast<long>(take));
    std::vector<std::string> remaining(wrapped.begin() + static_cast<long>(take), wrapped.end());
    rest.erase(rest.begin());
    if (!remaining.empty()) {
      rest.insert(rest.begin(), JoinWords(remaining));
      continues = true;
      break;
    }
  }
  left.resize(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    std::string line = left[static_cast<size_t>(r)];
    if (r == 0) {
      const int padding = lineBytes - 2 - EncodedLength(line);
      if (padding < 0) throw std::runtime_error("the text beside a picture reaches it in " + title);
      line.append(static_cast<size_t>(padding), ' ');
      line += "[[";
      line += letter;
      line += "]]";
    }
    lines_.push_back(std::move(line));
  }
  pictureEnd_ = lines_.size();
  if (!continues) lines_.push_back("");
  return rest;
}

void ArticleLayout::PlaceSignature(const std::vector<std::string>& sign) {
  auto place = [&](bool blankAbove) {
    if (blankAbove) lines_.push_back("");
    lines_.insert(lines_.end(), sign.begin(), sign.end());
    if (!SignatureStandsAlone(sign.size())) return true;
    lines_.resize(lines_.size() - sign.size() - (blankAbove ? 1 : 0));
    return false;
  };
  while (true) {
    while (lines_.size() > std::max<size_t>(3, pictureEnd_) && lines_.back().empty())
      lines_.pop_back();
    if (place(true) || place(false)) return;
    if (!DropLastParagraph()) {
      place(true);
      return;
    }
  }
}

// Whether the reader's last page of the article shows only the signature.
bool ArticleLayout::SignatureStandsAlone(size_t signLines) const {
  const size_t pageStart = (lines_.size() - 1) / kPageLines * kPageLines;
  for (size_t i = pageStart; i + signLines < lines_.size(); ++i) {
    if (!lines_[i].empty()) return false;
  }
  return true;
}

// Removes the article's last paragraph (and the blank lines above it),
// unless it is beside a picture or the only paragraph of the body.
bool ArticleLayout::DropLastParagraph() {
  size_t start = lines_.size();
  while (start > 0 && !lines_[start - 1].empty()) --start;
  if (start <= std::max<size_t>(3, pictureEnd_) || start == lines_.size()) return false;
  for (size_t i = start; i < lines_.size(); ++i) {
    if (lines_[i].find("[[") != std::string::npos) return false;
  }
  lines_.resize(start);
  while (lines_.size() > std::max<size_t>(3, pictureEnd_) && lines_.back().empty())
    lines_.pop_back();
  // A subheading left without its text goes too.
  const size_t n = lines_.size();
  if (n > std::max<size_t>(4, pictureEnd_ + 1) && lines_[n - 2].empty() &&
      lines_[n - 1].rfind("{{", 0) == 0) {
    lines_.pop_back();
    while (lines_.size() > std::max<size_t>(3, pictureEnd_) && lines_.back().empty())
      lines_.pop_back();
  }
  return true;
}

}  // namespace zp::demo
