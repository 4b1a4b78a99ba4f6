// Draws the units of one pool of the material in a shuffled order that the
// article's generator decides, preferring what the issue has not shown yet.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/Prng.h"

namespace zp::demo {

// One or more paragraphs that stay together; a pool of them.
using Unit = std::vector<std::string>;
using Pool = std::vector<Unit>;

// Picks units of one pool in a shuffled order, reshuffling when all are
// used. Units the issue has used least come first; among those, units tagged
// with a word of the title lead and units tagged for other titles come last. `uses` (optional)
// counts each unit's draws across the issue.
class Deck {
 public:
  Deck(const Pool* pool, Prng& prng, std::string upperTitle = {}, std::vector<int>* uses = nullptr);
  bool Empty() const { return pool_ == nullptr; }
  // How many units of the pool the issue has not shown yet.
  int FreshCount() const;
  // Every unit has been drawn once.
  bool Exhausted() const { return pool_ && !order_.empty() && next_ == order_.size(); }
  // How often the issue has used the unit to be drawn next.
  int NextUses();
  // Whether the unit to be drawn next is one neither this article nor an
  // earlier one has shown; false once every unit has been drawn here.
  bool NextIsFresh();
  const Unit& Draw() { return (*pool_)[DrawIndex()]; }
  size_t DrawIndex();

 private:
  void Reshuffle();

  const Pool* pool_;
  Prng& prng_;
  std::string upperTitle_;
  std::vector<int>* uses_;
  std::vector<size_t> order_;
  size_t next_ = 0;
};

}  // namespace zp::demo
