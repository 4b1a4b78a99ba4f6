#include "tools/demo/Templates.h"

#include <stdexcept>
#include <vector>

#include "tools/demo/TextUtil.h"

namespace zp::demo {

std::string Templates::Value(const std::string& pool, bool fresh) {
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

std::string Templates::Distinct(const std::string& pool) {
  auto it = nameDecks_.find(pool);
  if (it == nameDecks_.end()) {
    const Pool* names = material_.names.Pool(pool);
    if (!names) throw std::runtime_error("no names in [" + pool + "]");
    it = nameDecks_.emplace(pool, Deck(names, prng_)).first;
  }
  return it->second.Draw().front();
}

// Replaces @pool, @pool* (a fresh name), @pool# (a name not used yet), @az:pool and @Az:pool (with
// the Hungarian definite article), @cim (the title) and @szam (a number), and picks one of the
// alternatives of "<a|b|c>" (listings too, so they avoid '<' of their own).
std::string Templates::ExpandText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close == std::string::npos)
        throw std::runtime_error("unclosed <...> in " + article_.topic);
      std::vector<std::string> options(1);
      for (size_t j = i + 1; j < close; ++j) {
        if (text[j] == '|')
          options.emplace_back();
        else
          options.back() += text[j];
      }
      out += ExpandText(options[prng_.Below(options.size())]);
      i = close;
      continue;
    }
    if (text[i] != '@') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '@') {
      out += '@';
      ++i;
      continue;
    }
    size_t j = i + 1;
    int article = 0;  // 1 lower, 2 capital
    if (text.compare(j, 3, "az:") == 0) {
      article = 1;
      j += 3;
    } else if (text.compare(j, 3, "Az:") == 0) {
      article = 2;
      j += 3;
    }
    size_t k = j;
    while (k < text.size() && text[k] >= 'a' && text[k] <= 'z') ++k;
    std::string id = text.substr(j, k - j);
    const char mark = k < text.size() ? text[k] : '\0';
    const bool fresh = mark == '*';
    const bool distinct = mark == '#';
    if (fresh || distinct) ++k;
    std::string value;
    if (id == "cim")
      value = article_.title;
    else if (id == "szam")
      value = std::to_string(prng_.Between(3, 64));
    else if (distinct)
      value = Distinct(id);
    else
      value = Value(id, fresh);
    if (article) out += ArticleFor(value, article == 2) + " ";
    out += value;
    i = k - 1;
  }
  return out;
}

Unit Templates::Expand(const Unit& unit) {
  Unit out;
  for (const std::string& p : unit) {
    if (!p.empty() && p[0] == '%') continue;  // tags
    std::string text = ExpandText(p);
    out.push_back(!text.empty() && text[0] == '\n' ? text : FixArticles(text));
  }
  return out;
}

}  // namespace zp::demo
