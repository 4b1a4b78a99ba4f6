/*
 * Generates repeatable test data of four kinds: noise, lines of made-up prose, a run-length coded
 * picture and a music module with packed patterns and samples. Each generator seeds its own Rng
 * and takes its random choices from that one sequence, so a seed repeats the same data from run to
 * run. The number and order of the draws are therefore part of the result: one draw more or less
 * changes what follows, and with it the stream sizes recorded in the encoder tests.
 */
#include "Fixtures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "machine/LittleEndian.h"

namespace zp::implode::fixtures {
namespace {

// A 64-bit xorshift generator. A state of zero would stay zero for good, and the + 1 gives seed 0
// the state 1. The three steps can be undone, so a state that is not zero never becomes zero.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13u;
    state_ ^= state_ >> 7u;
    state_ ^= state_ << 17u;
    return static_cast<uint32_t>(state_ >> 16u);
  }
  // Gives 0 to n - 1 and uses up one draw. n must not be 0.
  unsigned Below(unsigned n) { return Next() % n; }

 private:
  uint64_t state_;
};

void Put16(std::vector<uint8_t>& v, unsigned x) {
  // The vector grows first, so size() - 2 on the next line is the old end. The low byte comes
  // first.
  v.resize(v.size() + 2);
  machine::WriteLe16(v, v.size() - 2, static_cast<uint16_t>(x));
}

}  // namespace

std::vector<uint8_t> RandomBytes(std::size_t size, uint32_t seed) {
  Rng rng(seed);
  std::vector<uint8_t> v(size);
  // One draw per byte, so a shorter result is a prefix of a longer one with the same seed.
  for (auto& b : v) b = static_cast<uint8_t>(rng.Next());
  return v;
}

// Makes 4000 stems, then strings common words and inflected stems into lines until there is enough
// text.
std::vector<uint8_t> ArticleText(std::size_t size, uint32_t seed) {
  Rng rng(seed);
  // Stems built from syllables with accented vowels in code page 437 (0xA0
  // a-acute, 0x82 e-acute, 0xA1 i-acute, 0xA2 o-acute, 0x94 o-umlaut, 0xA3
  // u-acute, 0x81 u-umlaut), inflected with common suffixes.
  static const char* const kOnsets[] = {"",  "b", "cs", "d", "f", "g", "gy", "h", "j", "k", "l",
                                        "m", "n", "ny", "p", "r", "s", "sz", "t", "v", "z", "zs"};
  // Repeated entries act as weights: "e" stands here three times among 16, so it is drawn three
  // times as often as "i".
  static const char* const kVowels[] = {"a",    "e",    "i",    "o",    "u", "\xA0", "\x82", "\xA1",
                                        "\xA2", "\x94", "\xA3", "\x81", "a", "e",    "e",    "o"};
  static const char* const kCodas[] = {"",  "",  "",   "n",  "k",  "t", "l",
                                       "r", "s", "sz", "gy", "tt", "ll"};
  // A hex escape takes in every hex digit that follows, so a letter from a to f straight after one
  // would become part of it. The letters that follow here are outside that range.
  static const char* const kSuffixes[] = {
      "",       "",   "",   "",    "ban", "ben",    "nak",    "nek",    "ok",     "ek", "ak",
      "t",      "at", "et", "val", "vel", "r\xA2l", "r\x94l", "hoz",    "b\xA2l", "ra", "re",
      "s\xA0g", "i",  "k",  "nek", "kat", "ket",    "b\xA0n", "j\xA0t", "ja",     "je", "ik"};
  static const char* const kCommon[] = {
      "a",    "az",   "\x82s",  "hogy",   "nem",   "is",   "egy",    "meg",    "de",     "van",
      "volt", "csak", "m\xA0r", "m\x82g", "ha",    "mint", "vagy",   "el",     "ki",     "be",
      "fel",  "ez",   "azt",    "amely",  "pedig", "sem",  "nagyon", "minden", "ut\xA0n"};
  std::vector<std::string> stems;
  for (int w = 0; w < 4000; ++w) {
    std::string word;
    const unsigned syllables = 1 + rng.Below(3);
    for (unsigned s = 0; s < syllables; ++s) {
      word += kOnsets[rng.Below(std::size(kOnsets))];
      word += kVowels[rng.Below(std::size(kVowels))];
      word += kCodas[rng.Below(std::size(kCodas))];
    }
    stems.push_back(word);
  }
  std::string text;
  std::string line;
  bool sentenceStart = true;
  auto flushLine = [&] {
    text += line;
    text += "\r\n";
    line.clear();
  };
  // Only finished lines count towards the size, so the loop ends just after a flush and a line
  // still being built is left out.
  while (text.size() < size) {
    std::string word;
    if (rng.Below(10) < 3) {
      word = kCommon[rng.Below(std::size(kCommon))];
    } else {
      // Zipf-like choice: small indices are much more frequent.
      const double u = (rng.Next() % 100000) / 100000.0;
      // The cube crowds the picks towards the front: u = 0.5 gives 0.125 * 4000 = 500, so half of
      // them fall on the first 500 stems. As u stays below 1, the index stays in range.
      word = stems[static_cast<std::size_t>(std::pow(u, 3.0) * stems.size())];
      word += kSuffixes[rng.Below(std::size(kSuffixes))];
    }
    // Flipping 0x20 makes an ASCII small letter a capital. A word that starts with an accented
    // letter stays as it is and still uses up the sentence start.
    if (sentenceStart && !word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] ^= 0x20;
    sentenceStart = false;
    // Of 24 values, 0 and 1 give a full stop, 2 and 3 a comma and 4 a question mark; the rest add
    // nothing.
    const unsigned punct = rng.Below(24);
    if (punct < 2) {
      word += ".";
      sentenceStart = true;
    } else if (punct < 4) {
      word += ",";
    } else if (punct == 4) {
      word += "?";
      sentenceStart = true;
    }
    // The 1 is the space before the word, so no line gets longer than 76 characters without its
    // line end.
    if (line.size() + 1 + word.size() > 76) flushLine();
    if (!line.empty()) line += ' ';
    line += word;
    // The draw is made only at the end of a sentence; one in eight of them closes the paragraph
    // with a blank line.
    if (sentenceStart && rng.Below(8) == 0) {
      flushLine();
      text += "\r\n";
    }
  }
  // Cuts to the exact size, even in the middle of a word or a line end.
  text.resize(size);
  return {text.begin(), text.end()};
}

std::vector<uint8_t> PcxPicture(uint32_t seed) {
  Rng rng(seed);
  constexpr unsigned kW = 640, kH = 480;
  std::vector<uint8_t> image(kW * kH);
  // Flat sky, a gradient band, noisy "photo" regions and a few shapes.
  for (unsigned y = 0; y < kH; ++y) {
    for (unsigned x = 0; x < kW; ++x) {
      uint8_t c;
      if (y < 8) {
        c = 17;
      } else if (y < 60) {
        // x / 20 runs from 0 to 31, so the band climbs from 32 to 63, and one pixel in four is a
        // step brighter.
        c = static_cast<uint8_t>(32 + (x / 20) + ((rng.Below(4) == 0) ? 1 : 0));
      } else {
        // Photographic area: smooth shading plus sensor noise, with
        // occasional sharp edges.
        const double v = 135 + 60 * std::sin(x * 0.031) * std::cos(y * 0.027) +
                         ((x / 37 + y / 29) % 5 == 0 ? 50 : 0);
        // Bright spots pass 255 and wrap round to dark ones. The wrap goes
        // through int: a double outside uint8_t's range has no such value.
        c = static_cast<uint8_t>(static_cast<int>(v + rng.Below(13)) & 0xFF);
      }
      image[y * kW + x] = c;
    }
  }
  for (int shape = 0; shape < 12; ++shape) {
    // The margins replace a bounds check. A shape is at most 79 by 59, so from the largest corner,
    // 559 by 419, it ends before column 638 and row 478.
    const unsigned x0 = rng.Below(kW - 80), y0 = rng.Below(kH - 60);
    const unsigned w = 20 + rng.Below(60), h = 15 + rng.Below(45);
    const auto color = static_cast<uint8_t>(200 + rng.Below(56));
    for (unsigned y = y0; y < y0 + h; ++y)
      for (unsigned x = x0; x < x0 + w; ++x) image[y * kW + x] = color;
  }
  std::vector<uint8_t> file(128, 0);
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  // The header stores the last column and row, not the size, with the low byte first: 639 is
  // 0x27F, written as 0x7F and 0x02.
  file[8] = (kW - 1) & 0xFF;
  file[9] = (kW - 1) >> 8;
  file[10] = (kH - 1) & 0xFF;
  file[11] = (kH - 1) >> 8;
  file[65] = 1;
  file[66] = kW & 0xFF;
  file[67] = kW >> 8;
  file[68] = 1;
  for (unsigned y = 0; y < kH; ++y) {
    const uint8_t* row = &image[y * kW];
    for (unsigned x = 0; x < kW;) {
      // A run stays within its row and stops at 63, because the count shares its byte with the two
      // marker bits 0xC0.
      unsigned run = 1;
      while (x + run < kW && run < 63 && row[x + run] == row[x]) ++run;
      // A single pixel of 0xC0 or more would read as a count, so it is written as a run of one:
      // 200 becomes 0xC1 0xC8.
      if (run > 1 || row[x] >= 0xC0) file.push_back(static_cast<uint8_t>(0xC0 | run));
      file.push_back(row[x]);
      x += run;
    }
  }
  // The marker byte that announces the palette, which follows as 256 triples of red, green and
  // blue.
  file.push_back(0x0C);
  for (unsigned i = 0; i < 256; ++i) {
    file.push_back(static_cast<uint8_t>((i * 3) & 0xFF));
    file.push_back(static_cast<uint8_t>((i * 5) & 0xFF));
    file.push_back(static_cast<uint8_t>((255 - i) & 0xFF));
  }
  return file;
}

std::vector<uint8_t> ModuleFile(uint32_t seed) {
  Rng rng(seed);
  constexpr unsigned kOrders = 40, kInstruments = 16, kPatterns = 24;
  std::vector<uint8_t> f;
  std::string title = "Test tune for the codec";
  title.resize(28, '\0');
  f.insert(f.end(), title.begin(), title.end());
  f.push_back(0x1A);
  f.push_back(16);
  Put16(f, 0);
  Put16(f, kOrders);
  Put16(f, kInstruments);
  Put16(f, kPatterns);
  Put16(f, 0);
  Put16(f, 0x1320);
  Put16(f, 2);
  f.insert(f.end(), {'S', 'C', 'R', 'M'});
  f.push_back(64);
  f.push_back(6);
  f.push_back(125);
  f.push_back(0xB0);
  f.resize(0x40, 0);
  // Channels 0 to 7 are in use, the ones the patterns below write to; the other 24 are marked
  // 0xFF.
  for (unsigned c = 0; c < 32; ++c) f.push_back(c < 8 ? static_cast<uint8_t>(c) : 0xFF);
  for (unsigned o = 0; o < kOrders; ++o) f.push_back(static_cast<uint8_t>(rng.Below(kPatterns)));
  // The table is reserved as zeros, and each entry is filled in when its record's place is known.
  // Instruments come first, then patterns.
  const std::size_t paraTable = f.size();
  f.resize(f.size() + 2 * (kInstruments + kPatterns), 0);
  while (f.size() % 16) f.push_back(0);
  // Instrument records (80 bytes each).
  for (unsigned i = 0; i < kInstruments; ++i) {
    // Entries hold the offset divided by 16, so a record must start on a multiple of 16 or its low
    // bits would be lost. The first instrument lies at 224 and gets 14. Records of 80 bytes keep
    // the alignment by themselves; patterns need padding.
    f[paraTable + 2 * i] = static_cast<uint8_t>((f.size() / 16) & 0xFF);
    f[paraTable + 2 * i + 1] = static_cast<uint8_t>((f.size() / 16) >> 8);
    std::vector<uint8_t> rec(80, 0);
    rec[0] = 1;
    std::string name = "instrument " + std::to_string(i);
    std::copy(name.begin(), name.end(), rec.begin() + 48);
    rec[28] = 64;
    rec[76] = 'S';
    rec[77] = 'C';
    rec[78] = 'R';
    rec[79] = 'S';
    f.insert(f.end(), rec.begin(), rec.end());
  }
  // Packed patterns: 64 rows, a few channels busy per row.
  for (unsigned p = 0; p < kPatterns; ++p) {
    while (f.size() % 16) f.push_back(0);
    f[paraTable + 2 * (kInstruments + p)] = static_cast<uint8_t>((f.size() / 16) & 0xFF);
    f[paraTable + 2 * (kInstruments + p) + 1] = static_cast<uint8_t>((f.size() / 16) >> 8);
    std::vector<uint8_t> body;
    for (unsigned row = 0; row < 64; ++row) {
      for (unsigned ch = 0; ch < 8; ++ch) {
        // The first two channels always play on every fourth row, without a draw; elsewhere a note
        // has a chance of one in six.
        const bool beat = (row % 4 == 0 && ch < 2) || rng.Below(6) == 0;
        if (!beat) continue;
        // The 0x20 bit is set for each note, so even channel 0 cannot give the 0 byte that ends a
        // row. Bits 0x40 and 0x80 say whether a volume byte and two effect bytes follow.
        uint8_t what = static_cast<uint8_t>(ch | 0x20);
        const bool vol = rng.Below(3) == 0, fx = rng.Below(4) == 0;
        if (vol) what |= 0x40;
        if (fx) what |= 0x80;
        body.push_back(what);
        body.push_back(static_cast<uint8_t>(((3 + rng.Below(3)) << 4) | rng.Below(12)));
        // Instruments count from 1, and each channel keeps to its own pair: channel 3 gets 7 or 8.
        body.push_back(static_cast<uint8_t>(1 + (ch * 2 + rng.Below(2)) % kInstruments));
        if (vol) body.push_back(static_cast<uint8_t>(rng.Below(65)));
        if (fx) {
          body.push_back(static_cast<uint8_t>(1 + rng.Below(20)));
          body.push_back(static_cast<uint8_t>(rng.Below(256)));
        }
      }
      body.push_back(0);
    }
    // The stored length includes its own two bytes.
    Put16(f, static_cast<unsigned>(body.size() + 2));
    f.insert(f.end(), body.begin(), body.end());
  }
  // Sample data: decaying tones, noisy drums, some silence.
  for (unsigned i = 0; i < kInstruments; ++i) {
    while (f.size() % 16) f.push_back(0);
    const unsigned length = 4000 + rng.Below(12000);
    const double period = 8 + rng.Below(60);
    const bool drum = i % 4 == 3;
    for (unsigned t = 0; t < length; ++t) {
      // The sound fades to about a twentieth by the end, as exp(-3) is 0.05.
      const double env = std::exp(-double(t) / (length / 3.0));
      double v = drum ? (double(rng.Below(256)) - 128) * env
                      : 100 * env * std::sin(6.2831853 * t / period) +
                            20 * env * std::sin(6.2831853 * t / (period / 3.01));
      // The last tenth is silent, which gives the encoder one long run of the byte 128.
      if (t > length * 9 / 10) v = 0;
      // Samples are unsigned around 128. The clamp keeps the sum between 0 and 255, so the cast
      // stays in range.
      f.push_back(static_cast<uint8_t>(128 + std::clamp(v, -128.0, 127.0)));
    }
  }
  return f;
}

}  // namespace zp::implode::fixtures
