// The markup of the material's units, filled in for one article: names from
// the pools, the title, numbers and a pick among alternatives.
#pragma once

#include <map>
#include <string>

#include "tools/demo/Composer.h"
#include "tools/demo/Deck.h"
#include "tools/demo/Prng.h"

namespace zp::demo {

class Templates {
 public:
  Templates(const Material& material, const PlannedArticle& article, IssueUsage* usage, Prng& prng)
      : material_(material), article_(article), usage_(usage), prng_(prng) {}

  // The unit with its paragraphs filled in; its tag line dropped.
  Unit Expand(const Unit& unit);
  // The chosen name of a pool for this article, or a fresh one.
  std::string Value(const std::string& pool, bool fresh);
  // A name of the pool not yet drawn by "#" in this article (the pool starts
  // over when all have been used).
  std::string Distinct(const std::string& pool);

 private:
  std::string ExpandText(const std::string& text);

  const Material& material_;
  const PlannedArticle& article_;
  IssueUsage* usage_;
  Prng& prng_;
  std::map<std::string, Deck> nameDecks_;
  std::map<std::string, std::string> chosen_;
};

}  // namespace zp::demo
