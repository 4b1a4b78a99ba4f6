// The body of an article in its topic's genre: readers' letters with the
// editors' replies, interviews, short items, or paragraphs after an opening.
// Each block is a unit the issue has not shown yet.
#pragma once

#include <map>
#include <string>

#include "tools/demo/Composer.h"
#include "tools/demo/Deck.h"
#include "tools/demo/Prng.h"
#include "tools/demo/Templates.h"

namespace zp::demo {

class Genre {
 public:
  // Throws std::runtime_error when the material has no corpus for the topic.
  Genre(const Material& material, const PlannedArticle& article, IssueUsage* usage, Prng& prng,
        Templates& templates);

  // The next block of the body, empty when the topic's units have all been
  // shown in the issue, so that no paragraph appears twice. `index` counts
  // the blocks before it; `atTop` tells that only the title stands above.
  Unit NextBlock(int index, bool atTop);
  // Whether the body unit NextBlock would take next is one the issue has not
  // shown yet.
  bool NextBodyIsFresh();
  // The body pool's units the issue has not shown yet.
  int FreshBody();
  // This article's share of the fresh body units: in proportion to its
  // weight among the topic's articles still to come, at least `least`.
  int ShareOfBody(int least);
  // A closing paragraph for an article long enough to take one, while the
  // issue has not shown it yet (a reader notices the same farewell in a
  // second article); empty otherwise.
  Unit Closing(bool longEnough);

 private:
  const Pool* NeedPool(const char* name) const;
  Deck& DeckFor(const std::string& name);
  Deck* BodyDeck();
  Unit Letter(bool atTop);
  Unit Interview(int index);
  std::vector<size_t> DistinctIndices(const std::string& pool, int n);

  const PlannedArticle& article_;
  IssueUsage* usage_;
  Prng& prng_;
  Templates& templates_;
  const Corpus* corpus_ = nullptr;
  std::map<std::string, Deck> decks_;
};

}  // namespace zp::demo
