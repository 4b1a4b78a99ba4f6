#include "tools/demo/Genres.h"

#include <algorithm>
#include <stdexcept>

#include "tools/demo/TextUtil.h"

namespace zp::demo {

Genre::Genre(const Material& material, const PlannedArticle& article, IssueUsage* usage, Prng& prng,
             Templates& templates)
    : article_(article), usage_(usage), prng_(prng), templates_(templates) {
  auto it = material.topics.find(article.topic);
  if (it == material.topics.end()) throw std::runtime_error("no corpus for topic " + article.topic);
  corpus_ = &it->second;
}

const Pool* Genre::NeedPool(const char* name) const {
  const Pool* p = corpus_->Pool(name);
  if (!p) throw std::runtime_error("topic " + article_.topic + " lacks [" + name + "]");
  return p;
}

Deck& Genre::DeckFor(const std::string& name) {
  auto it = decks_.find(name);
  if (it == decks_.end()) {
    std::vector<int>* uses = usage_ ? &usage_->counts[article_.topic + "/" + name] : nullptr;
    const std::string words = ToUpper(article_.title + " " + article_.tags);
    it = decks_.emplace(name, Deck(corpus_->Pool(name), prng_, words, uses)).first;
  }
  return it->second;
}

int Genre::FreshBody() { return BodyDeck() ? BodyDeck()->FreshCount() : 0; }

int Genre::ShareOfBody(int least) {
  if (!usage_) return 1 << 20;
  int64_t& left = usage_->weightLeft[article_.topic];
  const int64_t weight = ShareWeight(article_);
  const int64_t all = std::max(left, weight);
  left = std::max<int64_t>(0, left - weight);
  const int64_t share = static_cast<int64_t>(FreshBody()) * weight / all;
  return static_cast<int>(std::max<int64_t>(least, share));
}

// The pool an article's body blocks come from: letter passages, interview
// questions, short items for a short piece, or paragraphs.
Deck* Genre::BodyDeck() {
  for (const char* pool : {"levelresz", "kerdes"}) {
    if (corpus_->Pool(pool)) return &DeckFor(pool);
  }
  if (article_.maxBytes < 600 && corpus_->Pool("rovid")) return &DeckFor("rovid");
  return corpus_->Pool("bekezdes") ? &DeckFor("bekezdes") : nullptr;
}

bool Genre::NextBodyIsFresh() {
  Deck* deck = BodyDeck();
  return deck && deck->NextIsFresh();
}

Unit Genre::NextBlock(int index, bool atTop) {
  if (!NextBodyIsFresh()) {
    NeedPool(corpus_->Pool("levelresz") ? "levelresz"
             : corpus_->Pool("kerdes")  ? "kerdes"
                                        : "bekezdes");
    return {};
  }
  if (corpus_->Pool("levelresz")) return Letter(atTop);
  if (corpus_->Pool("kerdes")) return Interview(index);
  // An opening only once in the issue; later articles start with the matter itself.
  if (index == 0 && article_.units == 0 && corpus_->Pool("nyito") && DeckFor("nyito").NextIsFresh())
    return templates_.Expand(DeckFor("nyito").Draw());
  if (article_.maxBytes < 600 && corpus_->Pool("rovid"))
    return templates_.Expand(DeckFor("rovid").Draw());
  return templates_.Expand(DeckFor("bekezdes").Draw());
}

Unit Genre::Closing(bool longEnough) {
  if (corpus_->Pool("zaro") && longEnough && DeckFor("zaro").NextIsFresh())
    return templates_.Expand(DeckFor("zaro").Draw());
  return {};
}

// A letter: a greeting, at most one passage about the writer, one or two
// other passages and a closing; the reply answers each passage in turn.
Unit Genre::Letter(bool atTop) {
  Unit u;
  if (atTop && corpus_->Pool("nyito") && DeckFor("nyito").NextIsFresh()) {
    Unit intro = templates_.Expand(DeckFor("nyito").Draw());
    u.insert(u.end(), intro.begin(), intro.end());
  }
  std::vector<std::string> body{templates_.Expand(DeckFor("koszones").Draw()).front()};
  std::vector<std::string> reply;
  auto take = [&](const std::string& pool, int n) {
    for (size_t k : DistinctIndices(pool, n)) {
      const Unit passage = templates_.Expand(NeedPool(pool.c_str())->at(k));
      if (passage.size() != 2)
        throw std::runtime_error("a letter passage of [" + pool + "] lacks its reply");
      body.push_back(passage[0]);
      reply.push_back(passage[1]);
    }
  };
  // One draw per statement: the order of operands within an expression is
  // unspecified, and the output must not depend on the compiler.
  const int own = corpus_->Pool("magamrol") && prng_.Below(3) != 0 ? 1 : 0;
  take("magamrol", own);
  const int others = prng_.Between(1, 2);
  take("levelresz", others);
  const std::string closing = templates_.Expand(DeckFor("bucsu").Draw()).front();
  const std::string reader =
      templates_.Distinct("olvaso");  // no reader writes twice in one article
  const std::string town = templates_.Value("varos", true);
  body.push_back(closing + " {{" + reader + "}}, " + town);
  u.push_back(JoinWords(body));
  u.push_back("{{Válasz:}} " + JoinWords(reply));
  return u;
}

// Up to n units of a pool that the issue has not shown yet.
std::vector<size_t> Genre::DistinctIndices(const std::string& pool, int n) {
  std::vector<size_t> picked;
  if (n <= 0 || !corpus_->Pool(pool.c_str())) return picked;
  Deck& deck = DeckFor(pool);
  while (static_cast<int>(picked.size()) < n && deck.NextIsFresh())
    picked.push_back(deck.DrawIndex());
  return picked;
}

Unit Genre::Interview(int index) {
  Unit u;
  if (index == 0 && corpus_->Pool("nyito") && DeckFor("nyito").NextIsFresh())
    u = templates_.Expand(DeckFor("nyito").Draw());
  // Question k is answered by answer k.
  const size_t k = DeckFor("kerdes").DrawIndex();
  const Pool* answers = NeedPool("valasz");
  u.push_back("{{ZEPHYRILLON:}} " + templates_.Expand(NeedPool("kerdes")->at(k)).front());
  const std::string speaker = templates_.Value("ember", false);
  const std::string answer = templates_.Expand(answers->at(k % answers->size())).front();
  u.push_back("{{" + speaker + ":}} " + answer);
  return u;
}

}  // namespace zp::demo
