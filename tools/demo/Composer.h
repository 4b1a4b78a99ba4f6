// Composes the text of one demo article from the material: a title block,
// paragraphs drawn from the topic's corpus by a generator seeded from the
// title, inline pictures laid into the text, and a signature. The parts:
// Deck (drawing units), Templates (filling in their markup), Genres (the
// body in the topic's genre) and ArticleLayout (lines, pictures and pages).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/demo/Material.h"

namespace zp::demo {

// Width of body text in cells; lines are drawn from the reader's text column.
constexpr int kBodyWidth = 76;

struct InlineSlot {
  bool used = false;  // the text names this picture
  int width = 0;
  int height = 0;
};

// The composed article: UTF-8 lines with the issue source's markup, no line
// ends.
struct ComposedArticle {
  std::vector<std::string> lines;
};

// How often the articles composed so far have drawn each unit, per
// "topic/pool": later articles prefer units not shown yet.
struct IssueUsage {
  std::map<std::string, std::vector<int>> counts;
  // Per topic, the summed ShareWeight of the articles not composed yet: an
  // article takes its share of the units the issue has not shown, so that
  // the later articles of a topic keep text of their own.
  std::map<std::string, int64_t> weightLeft;
};

// How large a share of its topic's material an article takes.
int64_t ShareWeight(const PlannedArticle& article);

// slots: the article's two inline pictures (A, B); both unused for an article
// without pictures. Throws std::runtime_error when the material lacks what the
// article's topic needs, or when no unit the issue has not shown is left for
// it. usage, when given, is read and updated so that no unit appears in two
// articles of one issue.
ComposedArticle ComposeArticle(const Material& material, const PlannedArticle& article,
                               const InlineSlot slots[2], IssueUsage* usage = nullptr);

// Decoded size of an article in the magazine's encoding: every line with CR LF,
// then the closing 0x1A.
int DecodedSize(const std::vector<std::string>& lines);

}  // namespace zp::demo
