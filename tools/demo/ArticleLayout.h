// An article's lines as the reader will page them: paragraphs wrapped to the
// body width, inline pictures laid into the text with paragraphs beside them,
// and a signature that never stands alone on the last page. The page's
// geometry is the reader's (ui/ScreenLayout.h).
#pragma once

#include <string>
#include <vector>

#include "tools/demo/Composer.h"
#include "tools/demo/Deck.h"

namespace zp::demo {

class ArticleLayout {
 public:
  // The lines so far, UTF-8 with the issue source's markup.
  std::vector<std::string>& Lines() { return lines_; }

  // Decoded size of the lines so far; lines are only appended while this is
  // in use, so each is measured once.
  int CurrentSize();

  // Each paragraph after a blank line (a listing kept as it is, indented);
  // continues: the first paragraph goes on from the line above (the text
  // beside a picture), without a blank line between.
  void AddParagraphs(const Unit& paragraphs, bool continues = false);

  // Lays one inline picture into the text at the current line, with the first
  // paragraph of `beside` wrapped to its left when there is room; returns what
  // remains of `beside` to be set at full width below the picture; continues
  // tells whether its first paragraph is the rest of the one beside it.
  // `title` names the article in the errors it throws.
  Unit PlacePicture(char letter, const InlineSlot& slot, const Unit& beside, bool& continues,
                    const std::string& title);

  // The signature below a blank line. A page of the reader holding nothing
  // but the signature looks like a printing error: the blank lines before it
  // go first, then the closing paragraphs, until it shares a page with text.
  void PlaceSignature(const std::vector<std::string>& sign);

 private:
  bool SignatureStandsAlone(size_t signLines) const;
  bool DropLastParagraph();

  std::vector<std::string> lines_;
  size_t counted_ = 0;
  size_t pictureEnd_ = 0;  // lines up to here hold or sit beside a picture
  int size_ = 1;
};

}  // namespace zp::demo
