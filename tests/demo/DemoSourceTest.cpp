// Checks on the generated demo issue source: the contents' shape, the texts'
// limits, where the inline pictures land, and that generation is repeatable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "machine/LittleEndian.h"
#include "tests/common/TempDir.h"
#include "tools/demo/DemoIssue.h"
#include "ui/ScreenLayout.h"

namespace fs = std::filesystem;

namespace {

// Reads the file in binary mode, so the bytes come back unchanged. A file that cannot be opened
// gives an empty string and no error, so callers notice it through their own checks.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at each newline. Blank lines inside the text are kept, but a newline at the very end adds
// no empty line: "a\n\nb\n" gives "a", "" and "b". A last line without a newline is kept too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else
      line += c;
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// Splits a line of issue.txt at '|' and trims the spaces around each part. The result has at least
// one field even for an empty line, so callers may read f[0] without a check.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '|')
      out.emplace_back();
    else
      out.back() += c;
  }
  for (std::string& f : out) {
    // A field of nothing but spaces ends up empty: the first erase removes it whole, and in the
    // second npos + 1 wraps to 0, which is a valid position in an empty string.
    f.erase(0, f.find_first_not_of(' '));
    f.erase(f.find_last_not_of(' ') + 1);
  }
  return out;
}

// Converts a source line to the bytes the builder makes of it (markup as
// control bytes, each Hungarian letter one byte, 'H' standing in for it).
// Returns false on a character outside the magazine's set.
bool ToMagazineBytes(const std::string& s, std::string& out) {
  // Each of these letters takes two bytes in UTF-8, which is why the lookup below takes two bytes
  // of the source at a time.
  static const std::set<std::string> kLetters = {"á", "é", "í", "ó", "ö", "ő", "ú", "ü", "ű",
                                                 "Á", "É", "Í", "Ó", "Ö", "Ő", "Ú", "Ü", "Ű"};
  out.clear();
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "{{") == 0) {
      out += '\x02';
      i += 2;
      continue;
    }
    if (s.compare(i, 2, "}}") == 0) {
      out += '\x01';
      i += 2;
      continue;
    }
    // A picture code shrinks from five source bytes to two: "[[A]]" becomes 0xFD and 'A'. Any
    // character is accepted as the letter here; the picture test checks that it is A or B.
    if (s.compare(i, 2, "[[") == 0 && i + 5 <= s.size() && s.compare(i + 3, 2, "]]") == 0) {
      out += '\xFD';
      out += s[i + 2];
      i += 5;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Printable ASCII passes through as it is. Control characters such as a tab, and 0x7F, match
    // no branch and make the function return false.
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 2 <= s.size() && kLetters.count(s.substr(i, 2))) {
      out += 'H';
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

// Counts characters, not bytes, by leaving out UTF-8 continuation bytes (10xxxxxx). "Ű" is two
// bytes but counts as one, so titles with accents are measured by what the reader shows.
int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// One row of the contents. f[0] is the kind, f[1] the title, f[2] the text or picture file, and an
// illustrated article has its pictures A and B in f[3] and f[4]. A blank heading has f[0] alone,
// so check the size before reading further.
struct Entry {
  std::vector<std::string> f;  // the issue.txt fields
  int page = 0;
};

// Parses issue.txt once for the whole suite and leaves the result in static members that the tests
// share. Entries keep the order of the file, which the shape test depends on when it works out
// pages and looks at neighbouring rows.
class DemoSource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* src = std::getenv("ZP51_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    material_ = fs::path(src) / "tools/demo/texts";
    temp_ = std::make_unique<zp::test::TempDir>();
    // The temporary folder holds "a", a fresh source if one is needed, and "b", the second
    // generation made by the repeatability test.
    root_ = temp_->Path();
    // The build's own demo source when there is one, else a fresh one.
    source_ = ZP51_DEMO_SRC_DIR;
    if (!fs::exists(source_ / "issue.txt")) {
      source_ = root_ / "a";
      zp::demo::GenerateDemoSource(material_, source_);
    }
    for (const std::string& line : Lines(ReadAll(source_ / "issue.txt"))) {
      if (line.empty() || line[0] == '#') continue;
      // A page line applies to the entries that follow it until the next one. The number starts
      // after the five characters of "page ".
      if (line.rfind("page ", 0) == 0) {
        pages_.push_back(std::stoi(line.substr(5)));
        continue;
      }
      std::vector<std::string> f = Fields(line);
      // Until the first page line each line is a setting, and after it each is an entry. Values of
      // a repeated key are appended rather than replaced, so a test that expects a size of 1
      // catches both a missing and a doubled setting.
      if (pages_.empty())
        settings_[f[0]].push_back(f.size() > 1 ? f[1] : "");
      else
        entries_.push_back({f, pages_.back()});
    }
  }
  // Letting go of the folder here deletes both generated sources from the disk, once the last test
  // of the suite has run.
  static void TearDownTestSuite() { temp_.reset(); }

  // Reads the text anew from f[2] at each call, so it is meant for articles, which have that
  // field.
  static std::vector<std::string> Text(const Entry& e) { return Lines(ReadAll(source_ / e.f[2])); }

  static inline std::unique_ptr<zp::test::TempDir> temp_;
  static inline fs::path material_, root_, source_;
  static inline std::vector<int> pages_;
  static inline std::map<std::string, std::vector<std::string>> settings_;
  static inline std::vector<Entry> entries_;
};

// Eight pages of 40 rows make 320 entries, and the counts at the end add up to the same number: 64
// blank headings, 26 named ones, 214 articles and 16 pictures.
TEST_F(DemoSource, ContentsHaveTheIssuesShape) {
  EXPECT_EQ(pages_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_EQ(entries_.size(), 320u);
  for (const char* key :
       {"module1", "module2", "start1", "start2", "background", "tune1", "tune2", "credit"}) {
    EXPECT_EQ(settings_[key].size(), 1u) << key;
  }
  EXPECT_EQ(CodePoints(settings_["tune1"].at(0)), 8);
  EXPECT_EQ(CodePoints(settings_["tune2"].at(0)), 12);
  EXPECT_EQ(CodePoints(settings_["credit"].at(0)), 25);

  int blank = 0, named = 0, articles = 0, illustrated = 0, pictures = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // Rows 0 to 39 belong to page 1, row 40 opens page 2, and so on, so a page with one row too
    // many or too few shifts all later rows and fails.
    EXPECT_EQ(e.page, static_cast<int>(i / 40) + 1);
    const std::string& kind = e.f[0];
    if (kind == "heading") {
      // A heading without a title is an empty row. It has no f[1], so it must leave the loop
      // before the title checks.
      if (e.f.size() == 1) {
        ++blank;
        continue;
      }
      // Section names and the dashed rows under them are both counted here, so 26 stands for 13
      // pairs.
      ++named;
      const std::string& t = e.f[1];
      if (t.find_first_not_of('-') == std::string::npos) {
        // The dashes follow a section name of the same width.
        ASSERT_GT(i, 0u);
        ASSERT_EQ(entries_[i - 1].f.size(), 2u);
        EXPECT_EQ(CodePoints(entries_[i - 1].f[1]), CodePoints(t));
      } else {
        // Section names are in capitals. The bytes of accented letters fall outside a to z whether
        // char is signed or not, so the test looks at ASCII letters alone.
        for (char c : t) EXPECT_FALSE(c >= 'a' && c <= 'z') << t;
        ASSERT_LT(i + 1, entries_.size());
        ASSERT_EQ(entries_[i + 1].f.size(), 2u) << t;
        EXPECT_EQ(entries_[i + 1].f[1].find_first_not_of('-'), std::string::npos) << t;
      }
    } else if (kind == "article") {
      ++articles;
      // Three fields make a plain article and five an illustrated one; four would mean that one
      // picture of the pair is absent.
      ASSERT_TRUE(e.f.size() == 3 || e.f.size() == 5) << e.f[1];
      illustrated += e.f.size() == 5;
    } else if (kind == "picture") {
      ++pictures;
      EXPECT_TRUE(fs::exists(source_ / e.f[2])) << e.f[2];
    } else {
      ADD_FAILURE() << "unexpected entry " << kind;
    }
    if (e.f.size() > 1) {
      // A title must convert to the magazine's letters, fit 31 characters and hold no highlight or
      // picture code, since those would show up as control bytes in the converted text.
      std::string bytes;
      EXPECT_TRUE(ToMagazineBytes(e.f[1], bytes)) << e.f[1];
      EXPECT_LE(CodePoints(e.f[1]), 31) << e.f[1];
      EXPECT_EQ(bytes.find_first_of("\x01\x02\xFD"), std::string::npos) << e.f[1];
    }
  }
  EXPECT_EQ(named, 26);
  EXPECT_EQ(blank, 64);
  EXPECT_EQ(articles, 214);
  EXPECT_EQ(illustrated, 19);
  // issue.txt names both pictures' subjects on the line above each
  // illustrated article.
  const std::vector<std::string> raw = Lines(ReadAll(source_ / "issue.txt"));
  // The file is read again as raw lines because the parse in the set-up drops the lines that start
  // with '#', and these notes are such lines.
  int noted = 0;
  for (size_t i = 1; i < raw.size(); ++i) {
    const std::vector<std::string> f = Fields(raw[i]);
    if (f[0] != "article" || f.size() != 5) continue;
    EXPECT_EQ(raw[i - 1].rfind("# pictures: A ", 0), 0u) << raw[i];
    EXPECT_NE(raw[i - 1].find("; B "), std::string::npos) << raw[i];
    ++noted;
  }
  EXPECT_EQ(noted, 19);
  EXPECT_EQ(pictures, 16);
}

// Measures each text as the builder would store it. The line "{{Kérdés:}}" converts to 9 bytes,
// counts 11 towards the size with its line end, and draws 7 cells.
TEST_F(DemoSource, TextsKeepTheReadersLimits) {
  // Starting values that the first article replaces. If there were no articles, the checks at the
  // end would fail on them.
  int smallest = 1 << 30, largest = 0;
  bool has19 = false, has20 = false, has34Pages = false;
  std::set<std::string> accents;
  for (const Entry& e : entries_) {
    if (e.f[0] != "article") continue;
    const std::vector<std::string> lines = Text(e);
    int size = 1;  // the closing 0x1A
    int codes = 0;
    for (const std::string& l : lines) {
      std::string bytes;
      ASSERT_TRUE(ToMagazineBytes(l, bytes)) << e.f[1] << ": " << l;
      size += static_cast<int>(bytes.size()) + 2;
      int drawn = 0, depth = 0;
      for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\x02') {
          // Highlights may not nest: an opening mark is accepted at depth 0 and a closing one at
          // depth 1. Each line has to close its own highlight, because depth starts again at 0 on
          // the next.
          EXPECT_EQ(depth++, 0) << l;
          continue;
        }
        if (c == '\x01') {
          EXPECT_EQ(depth--, 1) << l;
          continue;
        }
        if (c == '\xFD') {
          ++codes;
          // Steps over the letter that belongs to the code, so that neither byte counts as a drawn
          // cell.
          ++i;
          continue;
        }
        ++drawn;
      }
      EXPECT_EQ(depth, 0) << "highlight left open: " << l;
      EXPECT_LE(drawn, 78) << e.f[1] << ": " << l;
      // Gathers the accented letters over all articles; 18 at the end means that each of them is
      // used somewhere in the issue.
      for (const char* a : {"á", "é", "í", "ó", "ö", "ő", "ú", "ü", "ű", "Á", "É", "Í", "Ó", "Ö",
                            "Ő", "Ú", "Ü", "Ű"}) {
        if (l.find(a) != std::string::npos) accents.insert(a);
      }
    }
    if (e.f.size() == 3) {
      EXPECT_EQ(codes, 0) << e.f[1];
    } else {
      EXPECT_GT(codes, 0) << e.f[1];
    }
    smallest = std::min(smallest, size);
    largest = std::max(largest, size);
    // A page holds 20 lines, so these two lengths are the edge cases of a page with one row to
    // spare and a page filled exactly.
    has19 = has19 || lines.size() == 19;
    has20 = has20 || lines.size() == 20;
    // 33 full pages are 660 lines, so 661 to 680 lines make 34 pages. Exactly one article may be
    // that long, and none may be longer.
    if (lines.size() >= 661 && lines.size() <= 680) {
      EXPECT_FALSE(has34Pages) << "a second 34-page article";
      has34Pages = true;
    }
    EXPECT_LE(lines.size(), 680u) << e.f[1];
  }
  EXPECT_GE(smallest, 150);
  EXPECT_LE(smallest, 300);
  EXPECT_GE(largest, 30000);
  EXPECT_LE(largest, 41000);
  EXPECT_TRUE(has19);
  EXPECT_TRUE(has20);
  EXPECT_TRUE(has34Pages);
  EXPECT_EQ(accents.size(), 18u);
}

// No paragraph appears twice in the issue: a reader who opens several
// articles should never meet the same text again, nor the same answer of the
// editors in a second letter.
TEST_F(DemoSource, EveryParagraphAppearsOnce) {
  // Maps each paragraph to the title of the article where it was first seen. A failed emplace
  // leaves that first entry in place, so the message can name both articles.
  std::map<std::string, std::string> shownIn;
  for (const Entry& e : entries_) {
    if (e.f[0] != "article") continue;
    std::string paragraph;
    // Closes the paragraph gathered so far. Those of 40 bytes or fewer are let through, so short
    // lines may recur in several articles.
    auto end = [&] {
      if (paragraph.size() > 40) {
        auto [it, fresh] = shownIn.emplace(paragraph, e.f[1]);
        EXPECT_TRUE(fresh) << "in " << e.f[1] << " and " << it->second << ": " << paragraph;
      }
      paragraph.clear();
    };
    const std::vector<std::string> lines = Text(e);
    for (size_t i = 3; i < lines.size(); ++i) {  // below the title block
      std::string line = lines[i];
      // Takes out the five bytes of a picture code, so that a paragraph beside a picture compares
      // equal to the same words set without one.
      if (const size_t code = line.find("[["); code != std::string::npos) line.erase(code, 5);
      const size_t start = line.find_first_not_of(' ');
      if (start == std::string::npos) {
        end();
        continue;
      }
      // Rows are joined with a single space and without their indent, so the same words broken at
      // other places still give the same string. Highlight marks stay in and count as text.
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += line.substr(start, line.find_last_not_of(' ') + 1 - start);
    }
    // The last paragraph may have no blank line after it to close it.
    end();
  }
  // Guards against passing on nothing: were the texts missing or not split, there would be too few
  // paragraphs to compare.
  ASSERT_GT(shownIn.size(), 600u);
}

// Width and height of a CEL file, from its header.
bool CelSize(const fs::path& p, int& w, int& h) {
  std::string s = ReadAll(p);
  // 800 bytes are the 32-byte header and the 768-byte palette. On a false return w and h keep the
  // values they had.
  if (s.size() < 800) return false;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  auto u16 = [&](size_t o) { return zp::machine::ReadLe16(bytes, o); };
  if (u16(0) != 0x9119) return false;
  w = u16(2);
  h = u16(4);
  return true;
}

// A picture's place comes from its code: the length of the line gives x and the number of the line
// gives y. Editing the text before a code therefore moves the picture.
TEST_F(DemoSource, InlinePicturesLieInTheTextArea) {
  int placed = 0;
  for (const Entry& e : entries_) {
    if (e.f[0] != "article" || e.f.size() != 5) continue;
    const std::vector<std::string> lines = Text(e);
    std::set<char> named;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string bytes;
      ASSERT_TRUE(ToMagazineBytes(lines[i], bytes));
      size_t at = bytes.find('\xFD');
      if (at == std::string::npos) continue;
      // The code and its letter have to be the last two bytes, because the length of the whole
      // line decides x.
      ASSERT_EQ(at + 2, bytes.size()) << "picture code not at the line's end in " << e.f[1];
      const char letter = bytes[at + 1];
      ASSERT_TRUE(letter == 'A' || letter == 'B') << e.f[1];
      named.insert(letter);
      const std::string& file = e.f[letter == 'A' ? 3 : 4];
      int w = 0, h = 0;
      ASSERT_TRUE(CelSize(source_ / file, w, h)) << file;
      // The line's bytes and its end byte, as the reader counts them.
      const int x = static_cast<int>(zp::InlinePictureX(bytes.size() + 1));
      const int y = static_cast<int>(zp::InlinePictureY(zp::PageLineRow(i)));
      SCOPED_TRACE(e.f[1] + " picture " + letter);
      // The area is 440 pixels wide (184 to 624) and 296 high (112 to 408), so a picture of that
      // full size has one possible place.
      EXPECT_GE(x, 184);
      EXPECT_LE(x + w, 624);
      EXPECT_GE(y, 112);
      EXPECT_LE(y + h, 408);
      // Text beside the picture stays left of it.
      const size_t rows = static_cast<size_t>((h + 15) / 16);
      // Starts below the code's own line, whose length already sets x. The row count is the height
      // divided by 16 and rounded up: 96 pixels take 6 rows, 100 take 7.
      for (size_t j = i + 1; j < i + rows && j < lines.size(); ++j) {
        std::string next;
        ASSERT_TRUE(ToMagazineBytes(lines[j], next));
        // Compares in cells of 8 pixels. With x at 488 the limit is 61, which leaves 58 bytes for
        // the text. Highlight marks are counted too, so this is stricter than the drawn width.
        EXPECT_LT(2 + static_cast<int>(next.size()), x / 8) << lines[j];
      }
      ++placed;
    }
    // Both pictures of an illustrated article are shown.
    EXPECT_EQ(named.size(), 2u) << e.f[1];
  }
  // Two pictures for each of the 19 illustrated articles. As both letters must occur in each, this
  // total leaves no room for a code used twice.
  EXPECT_EQ(placed, 38);
}

// What a reader would take for printing errors: a sentence cut in two by a
// blank line, the same inline picture in two places, a page of an article
// with nothing on it but the signature.
TEST_F(DemoSource, TextsReadAsEdited) {
  std::map<std::string, std::string> shownIn;
  for (const Entry& e : entries_) {
    if (e.f[0] != "article") continue;
    SCOPED_TRACE(e.f[2] + " (" + e.f[1] + ")");
    // Picture files start at field 3, so the loop does nothing for a plain article.
    for (size_t k = 3; k < e.f.size(); ++k) {
      auto [it, fresh] = shownIn.emplace(e.f[k], e.f[1]);
      EXPECT_TRUE(fresh) << e.f[k] << " is also in " << it->second;
    }
    const std::vector<std::string> lines = Text(e);
    auto blank = [&](size_t i) { return lines[i].find_first_not_of(' ') == std::string::npos; };
    for (size_t i = 3; i + 1 < lines.size(); ++i) {
      if (!blank(i) || blank(i - 1) || blank(i + 1)) continue;
      std::string before = lines[i - 1];
      // Drops the picture code and then the trailing spaces, so that the last character left is
      // the one that ends the sentence.
      if (const size_t code = before.find("[["); code != std::string::npos) before.erase(code);
      before.erase(before.find_last_not_of(' ') + 1);
      const std::string after = lines[i + 1].substr(lines[i + 1].find_first_not_of(' '));
      // A paragraph ends a sentence, a heading, a listing, a letter's
      // signature (a town after the writer's name) or a rule.
      if (before.empty() || before.rfind("    ", 0) == 0 || lines[i + 1].rfind("    ", 0) == 0)
        continue;
      // Lets through a line that ends in a highlight, a signature with text after the highlighted
      // name, and a next paragraph that opens with "{{V", as "{{Válasz:}}" does.
      if (before.back() == '}' || before.find("}}, ") != std::string::npos ||
          after.rfind("{{V", 0) == 0)
        continue;
      if (before.find_first_not_of("-=~ ") == std::string::npos) continue;
      // The closing quotation marks » and ” are two and three bytes long in UTF-8, so looking at
      // the last byte cannot recognise them.
      auto endsWith = [&](std::string_view tail) {
        return before.size() >= tail.size() &&
               before.compare(before.size() - tail.size(), tail.size(), tail) == 0;
      };
      const bool whole = std::string(".!?:\")'").find(before.back()) != std::string::npos ||
                         endsWith("\xC2\xBB") || endsWith("\xE2\x80\x9D");
      EXPECT_TRUE(whole) << "line " << i + 1 << ": \"" << before << "\" / \"" << after << "\"";
    }
    // Index of the first line on the last page: 45 lines give 44 / 20 * 20 = 40, while 40 lines
    // give 20, as the second page is then exactly full.
    const size_t lastPage = (lines.size() - 1) / 20 * 20;
    bool text = false;
    // Stops before the final line, which is the signature, and looks for any other text on that
    // page.
    for (size_t i = lastPage; i + 1 < lines.size(); ++i) text = text || !blank(i);
    EXPECT_TRUE(text) << "the last page holds only the signature";
  }
}

// Generates the source a second time and compares it with the one the suite uses. When that is the
// build's own folder, this also shows that the build's run and the test's run agree.
TEST_F(DemoSource, GenerationIsRepeatable) {
  zp::demo::GenerateDemoSource(material_, root_ / "b");
  auto files = [](const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& f : fs::recursive_directory_iterator(dir)) {
      if (f.is_regular_file()) out.push_back(fs::relative(f.path(), dir));
    }
    // Directory iteration has no fixed order, so the lists are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<fs::path> a = files(source_);
  // The file lists are compared first, so a missing or extra file stops the test before any
  // contents are read.
  ASSERT_EQ(a, files(root_ / "b"));
  for (const fs::path& p : a) EXPECT_EQ(ReadAll(source_ / p), ReadAll(root_ / "b" / p)) << p;
}

// The built issue, when the build has made it: the archive behind the
// reader, whose size the first table value gives (as a negative distance
// from the end of the file).
TEST(DemoIssue, BuiltArchiveIsOneToTwoMegabytes) {
  const fs::path dir = ZP51_DEMO_OUT_DIR;
  if (!fs::exists(dir / "tables.bin") || !fs::exists(dir / "ZP#51.EXE"))
    GTEST_SKIP() << "demo issue not built";
  const std::string tables = ReadAll(dir / "tables.bin");
  ASSERT_GE(tables.size(), 4u);
  // Puts the first four bytes together in little-endian order, starting from the highest at index
  // 3. The bytes A0 1C E9 FF give 0xFFE91CA0.
  uint32_t raw = 0;
  for (int i = 3; i >= 0; --i)
    raw = raw << 8 | static_cast<unsigned char>(tables[static_cast<size_t>(i)]);
  // Read as a signed number, 0xFFE91CA0 is -1,500,000, an archive of 1,500,000 bytes. Widening to
  // 64 bits before the minus sign keeps even the lowest 32-bit value from overflowing.
  const int64_t archive = -static_cast<int64_t>(static_cast<int32_t>(raw));
  EXPECT_GE(archive, 1'000'000);
  EXPECT_LE(archive, 2'000'000);
  // The file must be larger than its archive, since the reader program stands in front of it.
  EXPECT_GT(static_cast<int64_t>(fs::file_size(dir / "ZP#51.EXE")), archive);
}

}  // namespace
