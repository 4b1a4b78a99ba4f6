#include "tools/demo/Deck.h"

#include <algorithm>

#include "tools/demo/TextUtil.h"

namespace zp::demo {
namespace {

// Whether a unit's tags name a word of the (upper-cased) title.
bool MatchesTitle(const Unit& unit, const std::string& upperTitle) {
  if (unit.empty() || unit.front().empty() || unit.front()[0] != '%') return false;
  std::string tags = unit.front().substr(1) + " ";
  for (size_t start = 0, end; (end = tags.find(' ', start)) != std::string::npos; start = end + 1) {
    if (end > start &&
        upperTitle.find(ToUpper(tags.substr(start, end - start))) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace

Deck::Deck(const Pool* pool, Prng& prng, std::string upperTitle, std::vector<int>* uses)
    : pool_(pool), prng_(prng), upperTitle_(std::move(upperTitle)), uses_(uses) {
  if (uses_ && pool_ && uses_->size() < pool_->size()) uses_->resize(pool_->size(), 0);
}

int Deck::FreshCount() const {
  if (!pool_ || !uses_) return 0;
  return static_cast<int>(
      std::count(uses_->begin(), uses_->begin() + static_cast<long>(pool_->size()), 0));
}

int Deck::NextUses() {
  if (!pool_ || !uses_ || Exhausted()) return 0;
  if (order_.empty()) Reshuffle();
  return (*uses_)[order_[next_]];
}

bool Deck::NextIsFresh() {
  if (!pool_ || Exhausted()) return false;
  return NextUses() == 0;
}

size_t Deck::DrawIndex() {
  if (order_.empty() || next_ == order_.size()) Reshuffle();
  const size_t k = order_[next_++];
  if (uses_) ++(*uses_)[k];
  return k;
}

void Deck::Reshuffle() {
  order_.resize(pool_->size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  prng_.Shuffle(order_);
  // Within one count of uses: units tagged for this title, then untagged
  // ones, then units tagged for other titles.
  std::vector<int> rank(order_.size());
  for (size_t i = 0; i < rank.size(); ++i) {
    const Unit& unit = (*pool_)[i];
    const bool tagged = !unit.empty() && !unit.front().empty() && unit.front()[0] == '%';
    const int fit = !tagged ? 1 : (!upperTitle_.empty() && MatchesTitle(unit, upperTitle_)) ? 0 : 2;
    rank[i] = 3 * (uses_ ? (*uses_)[i] : 0) + fit;
  }
  std::stable_sort(order_.begin(), order_.end(),
                   [&](size_t a, size_t b) { return rank[a] < rank[b]; });
  // A unit written for other titles only stands in when nothing else is
  // left: a strategy game's review never talks of gas pedals.
  if (std::any_of(rank.begin(), rank.end(), [](int r) { return r % 3 != 2; })) {
    order_.erase(
        std::remove_if(order_.begin(), order_.end(), [&](size_t k) { return rank[k] % 3 == 2; }),
        order_.end());
  }
  next_ = 0;
}

}  // namespace zp::demo
