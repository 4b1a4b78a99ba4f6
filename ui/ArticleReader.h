// The article reader and its inline pictures.
#pragma once

#include <cstdint>

namespace zp {

struct ContentsEntry;
struct Run;

// Reads the article of `entry`, decoded into ArticleTextArea, until the Menu button.
void RunArticleReader(Run& run, const ContentsEntry& entry);
void SetReaderTitle(Run& run);
void BuildPageTable(Run& run);
void DrawReaderPage(Run& run);
void ClearReaderScreen(Run& run);
void DrawInlinePicture(Run& run, uint16_t x, uint16_t y);
// DrawString's picture code: decode and draw picture `letter` of the open article.
void PlaceInlinePicture(Run& run, uint8_t letter);

}  // namespace zp
