// The hand-written material of the demo issue, read from text files: the
// contents plan, the pools of invented names and the corpus of each topic.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zp::demo {

// A corpus of one topic: named pools of units. A unit is one or more
// paragraphs that stay together (one paragraph per element).
struct Corpus {
  std::map<std::string, std::vector<std::vector<std::string>>> pools;

  const std::vector<std::vector<std::string>>* Pool(const std::string& name) const;
};

struct PlannedArticle {
  std::string title;
  std::string topic;
  int minBytes = 0;  // target size range of the decoded text
  int maxBytes = 0;
  int exactLines = 0;  // when non-zero, the text has exactly this many lines
  bool pictures = false;
  int units = 0;     // > 0: exactly this many body units and no opening (a short story)
  std::string tags;  // words its units' tags may name besides the title's (a game's genre)
};

struct PlannedEntry {
  enum class Kind { Heading, Article, Pictures } kind = Kind::Heading;
  std::string text;        // heading text
  PlannedArticle article;  // for Article
  int firstPicture = 0;    // for Pictures: a range of the demo pictures
  int lastPicture = 0;
};

struct PlannedSection {
  std::string name;  // in capitals
  std::vector<PlannedEntry> entries;
};

struct Material {
  std::vector<PlannedSection> sections;
  Corpus names;  // pools of invented names, one name a unit
  std::map<std::string, Corpus> topics;
};

// Reads contents.txt, names.txt and every other *.txt of `dir` as a topic
// corpus named after the file. Throws std::runtime_error on malformed lines.
Material LoadMaterial(const std::filesystem::path& dir);

// Parses one corpus file's text: "[pool]" lines start a pool; units are
// separated by blank lines; a line "~" breaks a unit into paragraphs; lines
// starting with '#' are comments. Lines starting with "> " form a verbatim
// paragraph (a listing), stored as "\n" + the lines joined by "\n". A first
// line "% WORD WORD" tags the unit, stored as "%WORD WORD": an article whose
// title contains a tag takes that unit first.
Corpus ParseCorpus(const std::string& text);

}  // namespace zp::demo
