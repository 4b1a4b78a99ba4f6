#include "tools/demo/Composer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tools/demo/ArticleLayout.h"
#include "tools/demo/Genres.h"
#include "tools/demo/Prng.h"
#include "tools/demo/Templates.h"
#include "tools/demo/TextUtil.h"

namespace zp::demo {
namespace {

// One article: its generator, seeded from the title, drives the templates,
// the genre's blocks and their layout in one fixed order, so that every
// build composes the same text.
class Writer {
 public:
  Writer(const Material& material, const PlannedArticle& article, IssueUsage* usage)
      : article_(article),
        prng_(HashString(article.title) ^ 0x51ull),
        templates_(material, article, usage, prng_),
        genre_(material, article, usage, prng_, templates_) {}

  ComposedArticle Compose(const InlineSlot slots[2]) {
    Header();
    std::vector<int> pictures;  // the slots the text shows, A before B
    for (int k = 0; k < 2; ++k) {
      if (slots[k].used) pictures.push_back(k);
    }
    // Taken before an article of fixed length returns, so that the topic's
    // later articles see what is left to share.
    const int share = genre_.ShareOfBody(pictures.empty() ? 1 : 3);
    if (article_.exactLines > 0) {
      if (!pictures.empty()) throw std::runtime_error("an article of fixed length has no pictures");
      return ComposeExact();
    }
    const int target = TargetBytes();
    const int freshAtStart = genre_.FreshBody();
    // The first picture stands at the top, beside the opening; the second a
    // few paragraphs further.
    const int secondPictureBlock = 3 + static_cast<int>(prng_.Below(3));
    size_t placed = 0;
    int blockCount = 0;
    while (true) {
      const bool morePictures = placed < pictures.size();
      if (!morePictures && layout_.CurrentSize() + 40 >= target && blockCount > 0) break;
      if (!morePictures && article_.units > 0 && blockCount >= article_.units) break;
      // Rather a shorter article than a paragraph the issue has shown.
      if (!morePictures && freshAtStart - genre_.FreshBody() >= share && blockCount > 0) break;
      Unit block = NextBlock(blockCount);
      if (block.empty()) {
        if (blockCount == 0) throw std::runtime_error("no unused text left for " + article_.title);
        if (!morePictures) break;
      }
      ++blockCount;
      // The second picture comes a few blocks on, or beside the last block
      // the material has left.
      const bool lastBlock =
          !genre_.NextBodyIsFresh() || freshAtStart - genre_.FreshBody() >= share;
      if (morePictures &&
          (placed == 0 || blockCount >= secondPictureBlock || lastBlock || block.empty())) {
        const int k = pictures[placed++];
        bool continues = false;
        block = layout_.PlacePicture(static_cast<char>('A' + k), slots[k], block, continues,
                                     article_.title);
        layout_.AddParagraphs(block, continues);
        continue;
      }
      layout_.AddParagraphs(block);
    }
    layout_.AddParagraphs(genre_.Closing(layout_.CurrentSize() > 400));
    layout_.PlaceSignature(SignatureLines());
    return {layout_.Lines()};
  }

 private:
  Unit NextBlock(int index) { return genre_.NextBlock(index, layout_.Lines().size() <= 3); }

  // Exactly article_.exactLines lines: whole blocks while they fit, blank
  // lines, and the signature as the last line.
  ComposedArticle ComposeExact() {
    std::vector<std::string>& lines = layout_.Lines();
    const size_t want = static_cast<size_t>(article_.exactLines);
    std::vector<std::string> sign = SignatureLines();
    int blockCount = 0;
    int misses = 0;
    while (misses < 40 && genre_.NextBodyIsFresh()) {
      std::vector<std::string> saved = lines;
      Unit block = NextBlock(blockCount);
      if (block.empty()) break;
      layout_.AddParagraphs(block);
      ++blockCount;
      if (lines.size() + 1 + sign.size() > want) {
        lines = std::move(saved);
        ++misses;
      } else {
        misses = 0;
      }
      if (lines.size() + 1 + sign.size() >= want) break;
    }
    while (lines.size() + sign.size() < want) lines.push_back("");
    lines.insert(lines.end(), sign.begin(), sign.end());
    if (lines.size() != want) throw std::runtime_error("cannot fit " + article_.title);
    return {lines};
  }

  // A size in the article's range, more often near its low end; integer
  // arithmetic only, so that every platform picks the same.
  int TargetBytes() {
    const int64_t lo = std::max(article_.minBytes, 100);
    const int64_t hi = std::max<int64_t>(article_.maxBytes, lo);
    const int64_t k = static_cast<int64_t>(prng_.Below(1001));
    return static_cast<int>(lo + (hi - lo) * k * k / (1000 * 1000));
  }

  void Header() {
    std::vector<std::string>& lines = layout_.Lines();
    lines.push_back(Centre("{{" + article_.title + "}}", kBodyWidth));
    lines.push_back(
        Centre(std::string(static_cast<size_t>(DrawnWidth(article_.title)), '='), kBodyWidth));
    lines.push_back("");
  }

  // The author's name, set to the right; a short piece keeps it at the left
  // margin so that it stays short.
  std::vector<std::string> SignatureLines() {
    std::string name = templates_.Value("szerkeszto", false);
    std::string sign = "- " + name + " -";
    if (article_.maxBytes < 600) return {sign};
    return {std::string(static_cast<size_t>(std::max(0, kBodyWidth - DrawnWidth(sign))), ' ') +
            sign};
  }

  const PlannedArticle& article_;
  Prng prng_;
  Templates templates_;
  Genre genre_;
  ArticleLayout layout_;
};

}  // namespace

int64_t ShareWeight(const PlannedArticle& article) {
  if (article.exactLines > 0) return 60 * static_cast<int64_t>(article.exactLines);
  return std::max(article.maxBytes, 100);
}

int DecodedSize(const std::vector<std::string>& lines) {
  int size = 1;
  for (const std::string& l : lines) size += EncodedLength(l) + 2;
  return size;
}

ComposedArticle ComposeArticle(const Material& material, const PlannedArticle& article,
                               const InlineSlot slots[2], IssueUsage* usage) {
  Writer writer(material, article, usage);
  return writer.Compose(slots);
}

}  // namespace zp::demo
