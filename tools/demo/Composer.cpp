#include "tools/demo/Composer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>

#include "tools/demo/Prng.h"
#include "tools/demo/TextUtil.h"

namespace zp::demo {
namespace {

using Unit = std::vector<std::string>;
using Pool = std::vector<Unit>;

// Whether a unit's tags name a word of the (upper-cased) title.
bool MatchesTitle(const Unit& unit, const std::string& upperTitle) {
  if (unit.empty() || unit.front().empty() || unit.front()[0] != '%') return false;
  std::string tags = unit.front().substr(1) + " ";
  for (size_t start = 0, end; (end = tags.find(' ', start)) != std::string::npos; start = end + 1) {
    if (end > start && upperTitle.find(ToUpper(tags.substr(start, end - start))) != std::string::npos) return true;
  }
  return false;
}

// Picks units of one pool in a shuffled order, reshuffling when all are
// used. Units the issue has used least come first; among those, units tagged
// with a word of the title lead and units tagged for other titles come last. `uses` (optional) counts each unit's draws
// across the issue.
class Deck {
 public:
  Deck(const Pool* pool, Prng& prng, std::string upperTitle = {}, std::vector<int>* uses = nullptr)
      : pool_(pool), prng_(prng), upperTitle_(std::move(upperTitle)), uses_(uses) {
    if (uses_ && pool_ && uses_->size() < pool_->size()) uses_->resize(pool_->size(), 0);
  }
  bool Empty() const { return pool_ == nullptr; }
  // How many units of the pool the issue has not shown yet.
  int FreshCount() const {
    if (!pool_ || !uses_) return 0;
    return static_cast<int>(std::count(uses_->begin(), uses_->begin() + static_cast<long>(pool_->size()), 0));
  }
  // Every unit has been drawn once.
  bool Exhausted() const { return pool_ && !order_.empty() && next_ == order_.size(); }
  // How often the issue has used the unit to be drawn next.
  int NextUses() {
    if (!pool_ || !uses_ || Exhausted()) return 0;
    if (order_.empty()) Reshuffle();
    return (*uses_)[order_[next_]];
  }
  // Whether the unit to be drawn next is one neither this article nor an
  // earlier one has shown; false once every unit has been drawn here.
  bool NextIsFresh() {
    if (!pool_ || Exhausted()) return false;
    return NextUses() == 0;
  }
  const Unit& Draw() { return (*pool_)[DrawIndex()]; }
  size_t DrawIndex() {
    if (order_.empty() || next_ == order_.size()) Reshuffle();
    const size_t k = order_[next_++];
    if (uses_) ++(*uses_)[k];
    return k;
  }

 private:
  void Reshuffle() {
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
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });
    // A unit written for other titles only stands in when nothing else is
    // left: a strategy game's review never talks of gas pedals.
    if (std::any_of(rank.begin(), rank.end(), [](int r) { return r % 3 != 2; })) {
      order_.erase(std::remove_if(order_.begin(), order_.end(), [&](size_t k) { return rank[k] % 3 == 2; }),
                   order_.end());
    }
    next_ = 0;
  }

  const Pool* pool_;
  Prng& prng_;
  std::string upperTitle_;
  std::vector<int>* uses_;
  std::vector<size_t> order_;
  size_t next_ = 0;
};

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

class Writer {
 public:
  Writer(const Material& material, const PlannedArticle& article, IssueUsage* usage)
      : material_(material), article_(article), usage_(usage), prng_(HashString(article.title) ^ 0x51ull) {
    auto it = material.topics.find(article.topic);
    if (it == material.topics.end()) throw std::runtime_error("no corpus for topic " + article.topic);
    corpus_ = &it->second;
  }

  ComposedArticle Compose(const InlineSlot slots[2]) {
    Header();
    std::vector<int> pictures;  // the slots the text shows, A before B
    for (int k = 0; k < 2; ++k) {
      if (slots[k].used) pictures.push_back(k);
    }
    // Taken before an article of fixed length returns, so that the topic's
    // later articles see what is left to share.
    const int share = ShareOfBody(pictures.empty() ? 1 : 3);
    if (article_.exactLines > 0) {
      if (!pictures.empty()) throw std::runtime_error("an article of fixed length has no pictures");
      return ComposeExact();
    }
    const int target = TargetBytes();
    const int freshAtStart = FreshBody();
    // The first picture stands at the top, beside the opening; the second a
    // few paragraphs further.
    const int secondPictureBlock = 3 + static_cast<int>(prng_.Below(3));
    size_t placed = 0;
    int blockCount = 0;
    while (true) {
      const bool morePictures = placed < pictures.size();
      if (!morePictures && CurrentSize() + 40 >= target && blockCount > 0) break;
      if (!morePictures && article_.units > 0 && blockCount >= article_.units) break;
      // Rather a shorter article than a paragraph the issue has shown.
      if (!morePictures && freshAtStart - FreshBody() >= share && blockCount > 0) break;
      Unit block = NextBlock(blockCount);
      if (block.empty()) {
        if (blockCount == 0) throw std::runtime_error("no unused text left for " + article_.title);
        if (!morePictures) break;
      }
      ++blockCount;
      // The second picture comes a few blocks on, or beside the last block
      // the material has left.
      const bool lastBlock = !NextBodyIsFresh() || freshAtStart - FreshBody() >= share;
      if (morePictures && (placed == 0 || blockCount >= secondPictureBlock || lastBlock || block.empty())) {
        const int k = pictures[placed++];
        bool continues = false;
        block = Picture(static_cast<char>('A' + k), slots[k], block, continues);
        AddParagraphs(block, continues);
        continue;
      }
      AddParagraphs(block);
    }
    // A closing, while the issue has not shown it yet: a reader notices the
    // same farewell in a second article.
    if (corpus_->Pool("zaro") && CurrentSize() > 400 && DeckFor("zaro").NextIsFresh()) {
      AddParagraphs(Expand(DeckFor("zaro").Draw()));
    }
    Signature();
    return {lines_};
  }

 private:
  // Exactly article_.exactLines lines: whole blocks while they fit, blank
  // lines, and the signature as the last line.
  ComposedArticle ComposeExact() {
    const size_t want = static_cast<size_t>(article_.exactLines);
    std::vector<std::string> sign = SignatureLines();
    int blockCount = 0;
    int misses = 0;
    while (misses < 40 && NextBodyIsFresh()) {
      std::vector<std::string> saved = lines_;
      Unit block = NextBlock(blockCount);
      if (block.empty()) break;
      AddParagraphs(block);
      ++blockCount;
      if (lines_.size() + 1 + sign.size() > want) {
        lines_ = std::move(saved);
        ++misses;
      } else {
        misses = 0;
      }
      if (lines_.size() + 1 + sign.size() >= want) break;
    }
    while (lines_.size() + sign.size() < want) lines_.push_back("");
    lines_.insert(lines_.end(), sign.begin(), sign.end());
    if (lines_.size() != want) throw std::runtime_error("cannot fit " + article_.title);
    return {lines_};
  }

  // Decoded size of the lines so far; lines are only appended while this is
  // in use, so each is measured once.
  int CurrentSize() {
    for (; counted_ < lines_.size(); ++counted_) size_ += EncodedLength(lines_[counted_]) + 2;
    return size_;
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
    lines_.push_back(Centre("{{" + article_.title + "}}", kBodyWidth));
    lines_.push_back(Centre(std::string(static_cast<size_t>(DrawnWidth(article_.title)), '='), kBodyWidth));
    lines_.push_back("");
  }

  // The author's name, set to the right; a short piece keeps it at the left
  // margin so that it stays short.
  std::vector<std::string> SignatureLines() {
    std::string name = Value("szerkeszto", false);
    std::string sign = "- " + name + " -";
    if (article_.maxBytes < 600) return {sign};
    return {std::string(static_cast<size_t>(std::max(0, kBodyWidth - DrawnWidth(sign))), ' ') + sign};
  }

  // The signature below a blank line. A page of the reader holding nothing
  // but the signature looks like a printing error: the blank lines before it
  // go first, then the closing paragraphs, until it shares a page with text.
  void Signature() {
    const std::vector<std::string> sign = SignatureLines();
    auto place = [&](bool blankAbove) {
      if (blankAbove) lines_.push_back("");
      lines_.insert(lines_.end(), sign.begin(), sign.end());
      if (!SignatureStandsAlone(sign.size())) return true;
      lines_.resize(lines_.size() - sign.size() - (blankAbove ? 1 : 0));
      return false;
    };
    while (true) {
      while (lines_.size() > std::max<size_t>(3, pictureEnd_) && lines_.back().empty()) lines_.pop_back();
      if (place(true) || place(false)) return;
      if (!DropLastParagraph()) {
        place(true);
        return;
      }
    }
  }

  // Whether the reader's last page of the article shows only the signature.
  bool SignatureStandsAlone(size_t signLines) const {
    const size_t pageStart = (lines_.size() - 1) / kLinesPerPage * kLinesPerPage;
    for (size_t i = pageStart; i + signLines < lines_.size(); ++i) {
      if (!lines_[i].empty()) return false;
    }
    return true;
  }

  // Removes the article's last paragraph (and the blank lines above it),
  // unless it is beside a picture or the only paragraph of the body.
  bool DropLastParagraph() {
    size_t start = lines_.size();
    while (start > 0 && !lines_[start - 1].empty()) --start;
    if (start <= std::max<size_t>(3, pictureEnd_) || start == lines_.size()) return false;
    for (size_t i = start; i < lines_.size(); ++i) {
      if (lines_[i].find("[[") != std::string::npos) return false;
    }
    lines_.resize(start);
    while (lines_.size() > std::max<size_t>(3, pictureEnd_) && lines_.back().empty()) lines_.pop_back();
    // A subheading left without its text goes too.
    const size_t n = lines_.size();
    if (n > std::max<size_t>(4, pictureEnd_ + 1) && lines_[n - 2].empty() && lines_[n - 1].rfind("{{", 0) == 0) {
      lines_.pop_back();
      while (lines_.size() > std::max<size_t>(3, pictureEnd_) && lines_.back().empty()) lines_.pop_back();
    }
    return true;
  }

  // continues: the first paragraph goes on from the line above (the text
  // beside a picture), without a blank line between.
  void AddParagraphs(const Unit& paragraphs, bool continues = false) {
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

  const Pool* NeedPool(const char* name) const {
    const Pool* p = corpus_->Pool(name);
    if (!p) throw std::runtime_error("topic " + article_.topic + " lacks [" + name + "]");
    return p;
  }

  Deck& DeckFor(const std::string& name) {
    auto it = decks_.find(name);
    if (it == decks_.end()) {
      std::vector<int>* uses = usage_ ? &usage_->counts[article_.topic + "/" + name] : nullptr;
      const std::string words = ToUpper(article_.title + " " + article_.tags);
      it = decks_.emplace(name, Deck(corpus_->Pool(name), prng_, words, uses)).first;
    }
    return it->second;
  }

  // The body pool's units the issue has not shown yet.
  int FreshBody() { return BodyDeck() ? BodyDeck()->FreshCount() : 0; }

  // This article's share of the fresh body units: in proportion to its
  // weight among the topic's articles still to come, at least `least`.
  int ShareOfBody(int least) {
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
  Deck* BodyDeck() {
    for (const char* pool : {"levelresz", "kerdes"}) {
      if (corpus_->Pool(pool)) return &DeckFor(pool);
    }
    if (article_.maxBytes < 600 && corpus_->Pool("rovid")) return &DeckFor("rovid");
    return corpus_->Pool("bekezdes") ? &DeckFor("bekezdes") : nullptr;
  }

  // Whether the body unit NextBlock would take next is one the issue has not
  // shown yet.
  bool NextBodyIsFresh() {
    Deck* deck = BodyDeck();
    return deck && deck->NextIsFresh();
  }

  // The next unit of text in the style of the topic; empty when the topic's
  // units have all been shown in the issue, so that no paragraph appears
  // twice.
  Unit NextBlock(int index) {
    if (!NextBodyIsFresh()) {
      NeedPool(corpus_->Pool("levelresz") ? "levelresz" : corpus_->Pool("kerdes") ? "kerdes" : "bekezdes");
      return {};
    }
    if (corpus_->Pool("levelresz")) return Letter();
    if (corpus_->Pool("kerdes")) return Interview(index);
    // An opening only once in the issue; later articles start with the matter itself.
    if (index == 0 && article_.units == 0 && corpus_->Pool("nyito") && DeckFor("nyito").NextIsFresh()) return Expand(DeckFor("nyito").Draw());
    if (article_.maxBytes < 600 && corpus_->Pool("rovid")) return Expand(DeckFor("rovid").Draw());
    return Expand(DeckFor("bekezdes").Draw());
  }

  // A letter: a greeting, at most one passage about the writer, one or two
  // other passages and a closing; the reply answers each passage in turn.
  Unit Letter() {
    Unit u;
    if (lines_.size() <= 3 && corpus_->Pool("nyito") && DeckFor("nyito").NextIsFresh()) {
      Unit intro = Expand(DeckFor("nyito").Draw());
      u.insert(u.end(), intro.begin(), intro.end());
    }
    std::vector<std::string> body{Expand(DeckFor("koszones").Draw()).front()};
    std::vector<std::string> reply;
    auto take = [&](const std::string& pool, int n) {
      for (size_t k : DistinctIndices(pool, n)) {
        const Unit passage = Expand(NeedPool(pool.c_str())->at(k));
        if (passage.size() != 2) throw std::runtime_error("a letter passage of [" + pool + "] lacks its reply");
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
    const std::string closing = Expand(DeckFor("bucsu").Draw()).front();
    const std::string reader = Distinct("olvaso");  // no reader writes twice in one article
    const std::string town = Value("varos", true);
    body.push_back(closing + " {{" + reader + "}}, " + town);
    u.push_back(Join(body));
    u.push_back("{{Válasz:}} " + Join(reply));
    return u;
  }

  // Up to n units of a pool that the issue has not shown yet.
  std::vector<size_t> DistinctIndices(const std::string& pool, int n) {
    std::vector<size_t> picked;
    if (n <= 0 || !corpus_->Pool(pool.c_str())) return picked;
    Deck& deck = DeckFor(pool);
    while (static_cast<int>(picked.size()) < n && deck.NextIsFresh()) picked.push_back(deck.DrawIndex());
    return picked;
  }

  Unit Interview(int index) {
    Unit u;
    if (index == 0 && corpus_->Pool("nyito") && DeckFor("nyito").NextIsFresh()) u = Expand(DeckFor("nyito").Draw());
    // Question k is answered by answer k.
    const size_t k = DeckFor("kerdes").DrawIndex();
    const Pool* answers = NeedPool("valasz");
    u.push_back("{{ZEPHYRILLON:}} " + Expand(NeedPool("kerdes")->at(k)).front());
    const std::string speaker = Value("ember", false);
    const std::string answer = Expand(answers->at(k % answers->size())).front();
    u.push_back("{{" + speaker + ":}} " + answer);
    return u;
  }

  // Lays one inline picture into the text at the current line, with the first
  // paragraph of `beside` wrapped to its left when there is room; returns what
  // remains of `beside` to be set at full width below the picture; continues
  // tells whether its first paragraph is the rest of the one beside it.
  Unit Picture(char letter, const InlineSlot& slot, const Unit& beside, bool& continues) {
    continues = false;
    const int height = std::max(slot.height, 1);
    const int rows = (height + 15) / 16;
    const int lastStart = (312 - height) / 16;  // page line index of the lowest start
    if (lastStart < 1 || slot.width > 440) throw std::runtime_error("inline picture too large");
    if (!lines_.empty() && !lines_.back().empty()) lines_.push_back("");
    int pos = static_cast<int>(lines_.size()) % kLinesPerPage;
    while (pos < 1 || pos > lastStart) {
      lines_.push_back("");
      pos = static_cast<int>(lines_.size()) % kLinesPerPage;
    }
    int x;
    if (slot.width <= 280) {
      x = (616 - slot.width) / 8 * 8;
    } else {
      x = (640 - slot.width) / 2 / 8 * 8;
    }
    x = std::clamp(x, 184, (624 - slot.width) / 8 * 8);
    const int lineBytes = x / 8 - 3;
    // A highlight's two markup bytes count towards the line's length, which
    // places the picture: the text beside keeps room for one.
    const int besideWidth = x / 8 - 7;

    // The paragraphs of `beside` fill the rows left of the picture, a blank
    // row between two; the one the rows end in goes on below.
    std::vector<std::string> left;
    Unit rest = beside;
    while (besideWidth >= 23 && !rest.empty() && rest.front()[0] != '\n') {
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
        rest.insert(rest.begin(), Join(remaining));
        continues = true;
        break;
      }
    }
    left.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      std::string line = left[static_cast<size_t>(r)];
      if (r == 0) {
        const int padding = lineBytes - 2 - EncodedLength(line);
        if (padding < 0) throw std::runtime_error("the text beside a picture reaches it in " + article_.title);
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

  // The chosen name of a pool for this article, or a fresh one.
  std::string Value(const std::string& pool, bool fresh) {
    const Pool* names = material_.names.Pool(pool);
    if (!names) throw std::runtime_error("no names in [" + pool + "]");
    if (fresh) return names->at(prng_.Below(names->size())).front();
    auto it = chosen_.find(pool);
    if (it == chosen_.end()) {
      // The article's own name is one its topic has used least in the issue,
      // so that two interviews never have the same guest while the pool lasts.
      std::vector<int>* uses = usage_ ? &usage_->counts[article_.topic + "/names/" + pool] : nullptr;
      Deck deck(names, prng_, {}, uses);
      it = chosen_.emplace(pool, deck.Draw().front()).first;
    }
    return it->second;
  }

  // A name of the pool not yet drawn by "#" in this article (the pool starts
  // over when all have been used).
  std::string Distinct(const std::string& pool) {
    auto it = nameDecks_.find(pool);
    if (it == nameDecks_.end()) {
      const Pool* names = material_.names.Pool(pool);
      if (!names) throw std::runtime_error("no names in [" + pool + "]");
      it = nameDecks_.emplace(pool, Deck(names, prng_)).first;
    }
    return it->second.Draw().front();
  }

  // Replaces @pool, @pool* (a fresh name), @pool# (a name not used yet), @az:pool and @Az:pool (with the
  // Hungarian definite article), @cim (the title) and @szam (a number), and
  // picks one of the alternatives of "<a|b|c>" (listings too, so they
  // avoid '<' of their own).
  std::string ExpandText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '<') {
        size_t close = text.find('>', i);
        if (close == std::string::npos) throw std::runtime_error("unclosed <...> in " + article_.topic);
        std::vector<std::string> options(1);
        for (size_t j = i + 1; j < close; ++j) {
          if (text[j] == '|') options.emplace_back();
          else options.back() += text[j];
        }
        out += ExpandText(options[prng_.Below(options.size())]);
        i = close;
        continue;
      }
      if (text[i] != '@') { out += text[i]; continue; }
      if (i + 1 < text.size() && text[i + 1] == '@') { out += '@'; ++i; continue; }
      size_t j = i + 1;
      int article = 0;  // 1 lower, 2 capital
      if (text.compare(j, 3, "az:") == 0) { article = 1; j += 3; }
      else if (text.compare(j, 3, "Az:") == 0) { article = 2; j += 3; }
      size_t k = j;
      while (k < text.size() && text[k] >= 'a' && text[k] <= 'z') ++k;
      std::string id = text.substr(j, k - j);
      const char mark = k < text.size() ? text[k] : '\0';
      const bool fresh = mark == '*';
      const bool distinct = mark == '#';
      if (fresh || distinct) ++k;
      std::string value;
      if (id == "cim") value = article_.title;
      else if (id == "szam") value = std::to_string(prng_.Between(3, 64));
      else if (distinct) value = Distinct(id);
      else value = Value(id, fresh);
      if (article) out += ArticleFor(value, article == 2) + " ";
      out += value;
      i = k - 1;
    }
    return out;
  }

  Unit Expand(const Unit& unit) {
    Unit out;
    for (const std::string& p : unit) {
      if (!p.empty() && p[0] == '%') continue;  // tags
      std::string text = ExpandText(p);
      out.push_back(!text.empty() && text[0] == '\n' ? text : FixArticles(text));
    }
    return out;
  }

  const Material& material_;
  const PlannedArticle& article_;
  IssueUsage* usage_;
  const Corpus* corpus_ = nullptr;
  Prng prng_;
  std::map<std::string, Deck> decks_;
  std::map<std::string, Deck> nameDecks_;
  std::map<std::string, std::string> chosen_;
  std::vector<std::string> lines_;
  size_t counted_ = 0;
  size_t pictureEnd_ = 0;  // lines up to here hold or sit beside a picture
  int size_ = 1;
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
