/*
 * Turns the material folder's text files into the plan and corpora that the generator draws from.
 * LoadMaterial reads each file whole; the contents plan goes through a parser of '|'-separated
 * fields, and the names and topic files go through ParseCorpus. Both parsers work on lines split
 * and trimmed by the same helpers and carry state from line to line: the current section's
 * defaults in one, the open pool, unit and paragraph in the other. The order of lines in the files
 * therefore matters.
 */
#include "tools/demo/Material.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/demo/TextUtil.h"

namespace zp::demo {
namespace {

// Binary mode keeps the bytes the same on every platform; SplitLines drops the carriage returns
// later.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empty lines are kept, because they separate units in a corpus and count in error messages. A
// last line without a newline is kept too.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r')
      line += c;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// The result has at least one field, even for an empty line, so the caller may read f[0]
// unchecked.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == '|') {
      fields.push_back(Trim(field));
      field.clear();
    } else
      field += c;
  }
  fields.push_back(Trim(field));
  return fields;
}

// "600-900" gives lo 600 and hi 900; a single "40" gives 40 for both.
void ParseRange(const std::string& value, int& lo, int& hi) {
  size_t dash = value.find('-');
  if (dash == std::string::npos) {
    lo = hi = std::stoi(value);
  } else {
    lo = std::stoi(value.substr(0, dash));
    hi = std::stoi(value.substr(dash + 1));
  }
}

// A section line sets the topic and size range that its articles inherit until the next section
// line.
std::vector<PlannedSection> ParseContents(const std::string& text) {
  std::vector<PlannedSection> sections;
  std::string topic;
  int lo = 0, hi = 0;
  int lineNo = 0;
  for (const std::string& raw : SplitLines(text)) {
    // Counted before blank and comment lines are skipped, so that messages give the line's real
    // place in the file.
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitFields(line);
    auto fail = [&](const char* why) {
      throw std::runtime_error("contents.txt line " + std::to_string(lineNo) + ": " + why);
    };
    if (f[0] == "section") {
      if (f.size() != 4) fail("section | NAME | topic | min-max");
      sections.push_back({f[1], {}});
      topic = f[2];
      ParseRange(f[3], lo, hi);
      continue;
    }
    if (sections.empty()) fail("entry before the first section");
    PlannedEntry e;
    if (f[0] == "article") {
      if (f.size() < 2) fail("article | TITLE [| option...]");
      e.kind = PlannedEntry::Kind::Article;
      e.article.title = f[1];
      e.article.topic = topic;
      e.article.minBytes = lo;
      e.article.maxBytes = hi;
      // The options come after the section's defaults are filled in, so each overrides them for
      // this article alone. When an option is repeated, the last one wins.
      for (size_t i = 2; i < f.size(); ++i) {
        const std::string& opt = f[i];
        if (opt == "pictures")
          e.article.pictures = true;
        else if (opt.rfind("size=", 0) == 0)
          ParseRange(opt.substr(5), e.article.minBytes, e.article.maxBytes);
        else if (opt.rfind("lines=", 0) == 0)
          e.article.exactLines = std::stoi(opt.substr(6));
        else if (opt.rfind("topic=", 0) == 0)
          e.article.topic = opt.substr(6);
        else if (opt.rfind("tags=", 0) == 0)
          e.article.tags = opt.substr(5);
        else if (opt.rfind("units=", 0) == 0)
          e.article.units = std::stoi(opt.substr(6));
        else
          fail("unknown article option");
      }
    } else if (f[0] == "pictures") {
      if (f.size() != 2) fail("pictures | first-last");
      e.kind = PlannedEntry::Kind::Pictures;
      ParseRange(f[1], e.firstPicture, e.lastPicture);
    } else {
      fail("unknown entry");
    }
    sections.back().entries.push_back(std::move(e));
  }
  return sections;
}

}  // namespace

// A pool with a header but no units gives null just like an absent one, so callers that get a
// pointer can draw from it without testing for emptiness.
const std::vector<std::vector<std::string>>* Corpus::Pool(const std::string& name) const {
  auto it = pools.find(name);
  return it == pools.end() || it->second.empty() ? nullptr : &it->second;
}

Corpus ParseCorpus(const std::string& text) {
  Corpus corpus;
  // Points into a std::map, whose elements stay in place while further pools are added.
  std::vector<std::vector<std::string>>* pool = nullptr;
  std::vector<std::string> unit;
  std::string paragraph;
  // The first character of `paragraph` tells its kind: '\n' for a listing, kept as it is, and ' '
  // for prose, whose extra spaces NormalizeSpaces removes.
  auto endParagraph = [&] {
    std::string p =
        !paragraph.empty() && paragraph[0] == '\n' ? paragraph : NormalizeSpaces(paragraph);
    if (!p.empty()) unit.push_back(p);
    paragraph.clear();
  };
  auto endUnit = [&] {
    endParagraph();
    if (!unit.empty()) {
      if (!pool) throw std::runtime_error("corpus text before the first [pool]");
      pool->push_back(std::move(unit));
    }
    // A moved-from vector has an unspecified content, so it is emptied before the next unit.
    unit.clear();
  };
  for (const std::string& raw : SplitLines(text)) {
    std::string line = Trim(raw);
    if (!line.empty() && line[0] == '#') continue;
    // A line starting with "[[" is text, such as a picture code, and not a pool header. A header
    // that names an earlier pool again adds to that pool.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']' && line[1] != '[') {
      // Must run before `pool` changes, or the pending unit would land in the new pool.
      endUnit();
      pool = &corpus.pools[line.substr(1, line.size() - 2)];
      continue;
    }
    if (line.empty()) {
      endUnit();
      continue;
    }
    if (line == "~") {
      endParagraph();
      continue;
    }
    // Tags count only as the first line of a unit; further down, "% " is ordinary text.
    if (line.rfind("% ", 0) == 0 && unit.empty() && paragraph.empty()) {
      unit.push_back("%" + line.substr(2));  // the unit's tags
      continue;
    }
    // Tested on the untrimmed line, so the marker must stand in the first column and the listing
    // keeps its indentation. A lone ">" is an empty line of the listing.
    if (raw.rfind("> ", 0) == 0 || raw == ">") {
      // A verbatim line (a program listing): kept as it is, never re-wrapped.
      if (!paragraph.empty() && paragraph[0] != '\n') endParagraph();
      // The lines "> A" and "> B" become "\nA\nB".
      paragraph += '\n';
      paragraph += raw.size() > 2 ? raw.substr(2) : std::string();
      continue;
    }
    // Prose right after a listing starts a paragraph of its own, without needing a "~".
    if (!paragraph.empty() && paragraph[0] == '\n') endParagraph();
    paragraph += ' ';
    paragraph += line;
  }
  // The last unit may have no blank line after it.
  endUnit();
  return corpus;
}

Material LoadMaterial(const std::filesystem::path& dir) {
  Material m;
  m.sections = ParseContents(ReadFile(dir / "contents.txt"));
  m.names = ParseCorpus(ReadFile(dir / "names.txt"));
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  // The order of directory_iterator is unspecified; sorting makes the parsing order, and so the
  // first error reported, repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string stem = path.stem().string();
    if (stem == "contents" || stem == "names") continue;
    m.topics[stem] = ParseCorpus(ReadFile(path));
  }
  return m;
}

}  // namespace zp::demo
