/*
 * Turns a tune's text into a Module by cutting it into numbered lines of words, then running the
 * statements from top to bottom. Each statement fills in the module or one of the name tables that
 * later statements look names up in, so a name must be defined above the point where it is
 * resolved. A pattern block is built in passes: grooves are expanded, chords gathered, then notes
 * and effects written into the 64-row grid. Every cell write goes through two helpers that refuse
 * to overwrite, so clashing parts stop the compile. Errors are thrown with the source line number,
 * and no partial module is returned.
 */
#include "tools/demo/music/Score.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/demo/music/Synth.h"

namespace zp::demo::music {

namespace {

// Intervals are semitones above the root and may pass the octave, as the 14 of add9 does.
struct Chord {
  int root = 0;                // semitone 0-11
  std::vector<int> intervals;  // from the root
};

// Holds only the starting row; a chord lasts until the next span starts, or to the end of the
// pattern for the last one.
struct ChordSpan {
  int row;
  Chord chord;
};

// The number is the 1-based source line, kept with the words so that a groove line used in a
// pattern still reports where it was written.
struct Line {
  int number;
  std::vector<std::string> words;
};

// Being noreturn lets callers use an iterator or optional straight after the check without an else
// branch.
[[noreturn]] void Fail(int line, const std::string& message) {
  throw std::runtime_error("tune line " + std::to_string(line) + ": " + message);
}

// Quotes count only at the start of a word. A quoted word keeps its blanks and '#' and may be
// empty, which is why the rhythm readers test for an empty string.
std::vector<std::string> Split(std::string_view text, int lineNo) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
      ++i;
      continue;
    }
    // Tested only where a word begins, so "F#4/2" stays whole while a separate "# text" ends the
    // line.
    if (text[i] == '#') break;
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) Fail(lineNo, "unclosed quote");
      words.emplace_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
    words.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// Both limits are inclusive. A value too large for int makes stoi throw and ends in the first
// message; trailing characters, as in "12x", are caught by the length check below.
int ToInt(const std::string& word, int line, int lo, int hi) {
  std::size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(word, &used);
  } catch (const std::exception&) {
    Fail(line, "not a number: " + word);
  }
  if (used != word.size() || v < lo || v > hi) Fail(line, "number out of range: " + word);
  return v;
}

int ToHex(const std::string& word, int line) {
  std::size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(word, &used, 16);
  } catch (const std::exception&) {
    Fail(line, "not a hex byte: " + word);
  }
  // "1F" gives 31, while "100" gives 256 and is refused because the value must fit the info byte
  // of a cell.
  if (used != word.size() || v < 0 || v > 255) Fail(line, "not a hex byte: " + word);
  return v;
}

// "C", "F#", "Bb" at the start of text; returns the semitone and the length.
int ParsePitchClass(const std::string& text, std::size_t& used, int line) {
  // Indexed by letter from A but counted from C = 0, so A is 9 and B is 11.
  static constexpr int kBase[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') Fail(line, "bad note name: " + text);
  int pc = kBase[text[0] - 'A'];
  used = 1;
  if (text.size() > 1 && text[1] == '#') {
    pc += 1;
    used = 2;
  } else if (text.size() > 1 && text[1] == 'b') {
    // Adding 11 is one semitone down modulo 12 without going negative: "Bb" is 11 + 11 = 22,
    // giving 10, and "Cb" is 0 + 11 = 11.
    pc += 11;
    used = 2;
  }
  return pc % 12;
}

Chord ParseChord(const std::string& text, int line) {
  std::size_t used = 0;
  Chord c;
  c.root = ParsePitchClass(text, used, line);
  const std::string quality = text.substr(used);
  // Every entry needs at least three intervals, with the third or its substitute at index 1 and
  // the fifth at index 2, because Tones and Pad index them by position. A fourth tone goes last.
  // "Bbm7" gives root 10 with 0, 3, 7, 10.
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},   {"dim", {0, 3, 6}},      {"add9", {0, 4, 7, 14}},
  };
  const auto it = kQualities.find(quality);
  if (it == kQualities.end()) Fail(line, "unknown chord: " + text);
  c.intervals = it->second;
  return c;
}

// "NAME/ROWS" split at the slash.
std::pair<std::string, int> SplitDuration(const std::string& token, int line) {
  const std::size_t slash = token.find('/');
  if (slash == std::string::npos) Fail(line, "missing /ROWS: " + token);
  // The minimum of 1 means each token moves the row forward, so two chords or notes of one line
  // cannot start on the same row.
  return {token.substr(0, slash), ToInt(token.substr(slash + 1), line, 1, kRowsPerPattern)};
}

// MIDI-like pitch: octave * 12 + semitone.
int ParseNote(const std::string& text, int line) {
  std::size_t used = 0;
  const int pc = ParsePitchClass(text, used, line);
  // Exactly one character, the octave digit, must remain after the pitch class. The length test
  // comes first and guards the read of that digit. "F#4" gives 4 * 12 + 6 = 54.
  if (used + 1 != text.size() || text[used] < '0' || text[used] > '7')
    Fail(line, "bad note: " + text);
  const int octave = text[used] - '0';
  return octave * 12 + pc;
}

// Packs the octave in the high four bits and the semitone in the low four: 64 becomes octave 5,
// semitone 4, or 0x54. The limit of eight octaves keeps the result at 0x7B or less, clear of
// kNoteCut and kNoNote.
uint8_t NoteByte(int pitch, int line) {
  if (pitch < 0 || pitch >= 8 * 12) Fail(line, "note out of range");
  return static_cast<uint8_t>((pitch / 12) << 4 | (pitch % 12));
}

// Holds the module being built and the name tables. Run does not reset them, so an object serves
// for one tune.
class Compiler {
 public:
  Module Run(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    // The <= lets an empty text or the end after a final newline pass through once as an empty
    // line; start then moves past the size and the loop ends.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++number;
      std::vector<std::string> words = Split(text.substr(start, end - start), number);
      // Blank and comment lines are dropped but still counted. Each stored line therefore has at
      // least one word, which the unchecked words[0] reads further on rely on.
      if (!words.empty()) lines.push_back({number, std::move(words)});
      start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      const std::string& key = l.words[0];
      if (key == "title") {
        std::string title;
        for (std::size_t k = 1; k < l.words.size(); ++k) title += (k > 1 ? " " : "") + l.words[k];
        module_.title = title;
      } else if (key == "channels") {
        Need(l, 2);
        // Channel checks against this value while patterns are built, so the statement has to
        // stand above the patterns that depend on it.
        module_.channels = ToInt(l.words[1], l.number, 1, kMaxChannels);
      } else if (key == "pan") {
        // Values after the sixteenth are ignored, and channels not listed keep their current
        // panning.
        for (std::size_t k = 1; k < l.words.size() && k <= kMaxChannels; ++k)
          module_.pan[k - 1] = static_cast<uint8_t>(ToInt(l.words[k], l.number, 0, 15));
      } else if (key == "speed") {
        Need(l, 2);
        module_.initialSpeed = static_cast<uint8_t>(ToInt(l.words[1], l.number, 1, 255));
      } else if (key == "tempo") {
        Need(l, 2);
        module_.initialTempo = static_cast<uint8_t>(ToInt(l.words[1], l.number, 33, 255));
      } else if (key == "instrument") {
        Need(l, 4);
        std::optional<Sample> s = MakeInstrument(l.words[2]);
        if (!s) Fail(l.number, "unknown instrument kind: " + l.words[2]);
        s->volume = static_cast<uint8_t>(ToInt(l.words[3], l.number, 0, 64));
        module_.samples.push_back(std::move(*s));
        // Taken after the push, so the first instrument is 1 and 0 stays free for "none" in a
        // cell. Reusing a name affects only patterns built later.
        instruments_[l.words[1]] = static_cast<uint8_t>(module_.samples.size());
      } else if (key == "groove") {
        Need(l, 2);
        std::vector<Line> body;
        // Block returns the index of "end", and the loop's own increment steps past it. The body
        // is stored unparsed, so mistakes in a groove show up only when a pattern uses it.
        i = Block(lines, i, body);
        grooves_[l.words[1]] = body;
      } else if (key == "pattern") {
        Need(l, 2);
        std::vector<Line> body;
        i = Block(lines, i, body);
        // Taken before the push, so pattern numbers start at 0, unlike instrument numbers.
        patternIndex_[l.words[1]] = static_cast<uint8_t>(module_.patterns.size());
        module_.patterns.push_back(BuildPattern(body));
      } else if (key == "order") {
        for (std::size_t k = 1; k < l.words.size(); ++k) {
          const auto it = patternIndex_.find(l.words[k]);
          if (it == patternIndex_.end()) Fail(l.number, "unknown pattern: " + l.words[k]);
          // Names become numbers at once, so patterns must be defined above. Several order lines
          // add to one another.
          module_.orders.push_back(it->second);
        }
      } else {
        Fail(l.number, "unknown statement: " + key);
      }
    }
    if (module_.orders.empty()) Fail(number, "no order");
    return module_;
  }

 private:
  // The count includes the keyword: an instrument line needs 4 words, its keyword and three
  // arguments.
  static void Need(const Line& l, std::size_t words) {
    if (l.words.size() < words) Fail(l.number, "too few words");
  }

  // Collects the lines up to the matching "end"; returns the index of "end".
  static std::size_t Block(const std::vector<Line>& lines, std::size_t at,
                           std::vector<Line>& body) {
    for (std::size_t k = at + 1; k < lines.size(); ++k) {
      // Blocks do not nest; the first line that starts with "end" closes the block.
      if (lines[k].words[0] == "end") return k;
      body.push_back(lines[k]);
    }
    Fail(lines[at].number, "missing end");
  }

  uint8_t Instrument(const std::string& name, int line) const {
    const auto it = instruments_.find(name);
    if (it == instruments_.end()) Fail(line, "unknown instrument: " + name);
    return it->second;
  }

  int Channel(const std::string& word, int line) const {
    return ToInt(word, line, 0, module_.channels - 1);
  }

  // The instrument, channel and volume that open a drum, hit or melody line.
  struct Voice {
    uint8_t instrument;
    int channel;
    int volume;
  };
  // Reads words 1 to 3 without a length check, so callers run Need first.
  Voice VoiceOf(const Line& l) const {
    const uint8_t inst = Instrument(l.words[1], l.number);
    const int ch = Channel(l.words[2], l.number);
    return {inst, ch, ToInt(l.words[3], l.number, 0, 64)};
  }

  // A note cut also occupies the cell, so a cut and a note on the same row and channel clash. A
  // negative volume leaves the volume column unset, and values above 64 are capped, so accents may
  // overshoot.
  void Put(Pattern& p, int row, int ch, uint8_t note, uint8_t inst, int volume, int line) {
    Cell& c = p.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(ch)];
    if (c.note != kNoNote)
      Fail(line, "two notes on channel " + std::to_string(ch) + " row " + std::to_string(row));
    c.note = note;
    c.instrument = inst;
    if (volume >= 0) c.volume = static_cast<uint8_t>(std::min(volume, 64));
  }

  // Checks only the command, so an effect can share a cell with a note. An effect line on a row
  // where a melody already wrote vibrato fails here.
  void PutEffect(Pattern& p, int row, int ch, char letter, int info, int line) {
    Cell& c = p.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(ch)];
    if (c.command != 0) Fail(line, "two effects on channel " + std::to_string(ch));
    c.command = EffectCode(letter);
    c.info = static_cast<uint8_t>(info);
  }

  void Drum(Pattern& p, const Line& l) {
    Need(l, 5);
    const auto [inst, ch, vol] = VoiceOf(l);
    const std::string& hits = l.words[4];
    if (hits.empty()) Fail(l.number, "empty drum line");
    for (int row = 0; row < kRowsPerPattern; ++row) {
      // A string of 16 characters plays four times over the 64 rows; a length that does not divide
      // 64 is cut off in its last round.
      const char c = hits[static_cast<std::size_t>(row) % hits.size()];
      if (c == '.') continue;
      // With volume 40, 'X' gives 54, 'o' 20 and 'x' 40; -1 marks an unknown character.
      const int v = c == 'X' ? vol + 14 : c == 'o' ? vol / 2 : c == 'x' ? vol : -1;
      if (v < 0) Fail(l.number, std::string("bad drum hit: ") + c);
      // Pitch 48 is C-4, the note at which a sample plays at its own c2spd rate.
      Put(p, row, ch, NoteByte(4 * 12, l.number), inst, v, l.number);
    }
  }

  // The last span starting at or before the row wins. Returns null if there is none, and otherwise
  // a pointer into the vector, valid while that is unchanged.
  static const Chord* ChordAt(const std::vector<ChordSpan>& chords, int row) {
    const Chord* current = nullptr;
    for (const ChordSpan& s : chords) {
      if (s.row <= row) current = &s.chord;
    }
    return current;
  }

  // Lowest pitch of the chord's root at or above E of the octave.
  static int RootPitch(const Chord& chord, int octave) {
    // The 4 is E. In octave 2 the base is 28: G starts at 31 and stays, while C starts at 24 and
    // moves up to 36, so roots fall between E and the D# above.
    const int base = octave * 12 + 4;
    int pitch = octave * 12 + chord.root;
    while (pitch < base) pitch += 12;
    return pitch;
  }

  Pattern BuildPattern(const std::vector<Line>& body) {
    Pattern p;
    std::vector<ChordSpan> chords;
    std::vector<Line> lines;
    for (const Line& l : body) {
      if (l.words[0] == "groove") {
        Need(l, 2);
        const auto it = grooves_.find(l.words[1]);
        if (it == grooves_.end()) Fail(l.number, "unknown groove: " + l.words[1]);
        // Copied lines are not expanded again, so a groove named inside a groove ends as an
        // unknown pattern statement.
        lines.insert(lines.end(), it->second.begin(), it->second.end());
      } else {
        lines.push_back(l);
      }
    }
    // Chords are gathered before any notes are written, so pad and tones lines may stand above the
    // chords line.
    for (const Line& l : lines) {
      if (l.words[0] != "chords") continue;
      int row = 0;
      for (std::size_t k = 1; k < l.words.size(); ++k) {
        const auto [name, rows] = SplitDuration(l.words[k], l.number);
        chords.push_back({row, ParseChord(name, l.number)});
        row += rows;
      }
      if (row > kRowsPerPattern) Fail(l.number, "chords longer than the pattern");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      const std::string& key = l.words[0];
      if (key == "chords") continue;
      if (key == "drum") {
        Drum(p, l);
      } else if (key == "hit") {
        Need(l, 5);
        const auto [inst, ch, vol] = VoiceOf(l);
        for (std::size_t k = 4; k < l.words.size(); ++k)
          Put(p, ToInt(l.words[k], l.number, 0, kRowsPerPattern - 1), ch, NoteByte(48, l.number),
              inst, vol, l.number);
      } else if (key == "pad") {
        Need(l, 4);
        Pad(p, chords, l);
      } else if (key == "tones") {
        Need(l, 6);
        Tones(p, chords, l);
      } else if (key == "melody") {
        Need(l, 5);
        std::vector<std::string> tokens;
        // Takes the '|' lines directly below and leaves i on the last of them. A '|' line that
        // does not follow a melody is reported as unknown.
        while (i + 1 < lines.size() && lines[i + 1].words[0] == "|") {
          ++i;
          tokens.insert(tokens.end(), lines[i].words.begin() + 1, lines[i].words.end());
        }
        Melody(p, l, tokens);
      } else if (key == "effect") {
        Need(l, 5);
        if (l.words[3].size() != 1 || l.words[3][0] < 'A' || l.words[3][0] > 'Z')
          Fail(l.number, "bad effect");
        PutEffect(p, ToInt(l.words[2], l.number, 0, kRowsPerPattern - 1),
                  Channel(l.words[1], l.number), l.words[3][0], ToHex(l.words[4], l.number),
                  l.number);
      } else {
        Fail(l.number, "unknown pattern statement: " + key);
      }
    }
    return p;
  }

  // Strikes one note per channel at the start of each chord and writes no cuts, so a chord rings
  // until something else takes the channel.
  void Pad(Pattern& p, const std::vector<ChordSpan>& chords, const Line& l) {
    const uint8_t inst = Instrument(l.words[1], l.number);
    const int vol = ToInt(l.words[2], l.number, 0, 64);
    std::vector<int> channels;
    for (std::size_t k = 3; k < l.words.size(); ++k)
      channels.push_back(Channel(l.words[k], l.number));
    for (const ChordSpan& span : chords) {
      // Chord tones inside G3..F#4, so the voices move by small steps.
      std::vector<int> tones;
      std::vector<int> intervals = span.chord.intervals;
      // With too few channels for a four-tone chord, the fifth is dropped since it colours the
      // chord least: C7 on three channels keeps 0, 4 and 10.
      if (intervals.size() > channels.size() && intervals.size() >= 4)
        intervals.erase(intervals.begin() + 2);
      for (int iv : intervals) {
        // Folds each tone into pitches 43 to 54. For C, E and Bb that gives 48, 52 and 46, sorted
        // to 46, 48, 52, so the lowest voice need not be the root.
        int pitch = 3 * 12 + (span.chord.root + iv) % 12;
        while (pitch < 3 * 12 + 7) pitch += 12;
        tones.push_back(pitch);
      }
      std::sort(tones.begin(), tones.end());
      for (std::size_t k = 0; k < channels.size(); ++k) {
        // Spare channels double the tones from the lowest up, an octave higher: the fourth channel
        // of a triad plays tones[0] + 12.
        const int pitch = k < tones.size() ? tones[k] : tones[k % tones.size()] + 12;
        Put(p, span.row, channels[k], NoteByte(pitch, l.number), inst, vol, l.number);
      }
    }
  }

  void Tones(Pattern& p, const std::vector<ChordSpan>& chords, const Line& l) {
    const uint8_t inst = Instrument(l.words[1], l.number);
    const int ch = Channel(l.words[2], l.number);
    const int octave = ToInt(l.words[3], l.number, 0, 7);
    const int vol = ToInt(l.words[4], l.number, 0, 64);
    const std::string& rhythm = l.words[5];
    if (rhythm.empty()) Fail(l.number, "empty rhythm");
    for (int row = 0; row < kRowsPerPattern; ++row) {
      const char c = rhythm[static_cast<std::size_t>(row) % rhythm.size()];
      if (c == '.') continue;
      // Handled before the chord lookup, so a cut works even where no chord is set.
      if (c == '-') {
        Put(p, row, ch, kNoteCut, 0, -1, l.number);
        continue;
      }
      const Chord* chord = ChordAt(chords, row);
      if (chord == nullptr) Fail(l.number, "tones without chords");
      const int root = RootPitch(*chord, octave);
      const std::vector<int>& iv = chord->intervals;
      int pitch = root;
      switch (c) {
        case '1': pitch = root; break;
        // Takes the chord's second tone, so on sus2 or sus4 it plays the second or fourth.
        case '3': pitch = root + iv[1]; break;
        case '5': pitch = root + iv[2]; break;
        // Plays the octave when the chord has no seventh. The < 12 test keeps the 14 of add9 from
        // passing as one.
        case '7': pitch = iv.size() > 3 && iv[3] < 12 ? root + iv[3] : root + 12; break;
        case '8':
        case 'o': pitch = root + 12; break;
        case '9': pitch = root + 14; break;
        default: Fail(l.number, std::string("bad tone: ") + c);
      }
      Put(p, row, ch, NoteByte(pitch, l.number), inst, vol, l.number);
    }
  }

  // Walks the tokens with a running row. A "-" token only moves the row on, so the earlier note
  // keeps sounding.
  void Melody(Pattern& p, const Line& l, const std::vector<std::string>& tokens) {
    const auto [inst, ch, vol] = VoiceOf(l);
    const int vibrato = ToHex(l.words[4], l.number);
    struct Echo {
      int channel = -1, delay = 0, volume = 0;
    } echo;
    if (l.words.size() >= 9 && l.words[5] == "echo") {
      echo.channel = Channel(l.words[6], l.number);
      echo.delay = ToInt(l.words[7], l.number, 1, 16);
      echo.volume = ToInt(l.words[8], l.number, 0, 64);
    }
    int row = 0;
    for (const std::string& token : tokens) {
      const auto [name, rows] = SplitDuration(token, l.number);
      // Checked before anything is written, which keeps the note and vibrato rows below 64.
      if (row + rows > kRowsPerPattern) Fail(l.number, "melody longer than the pattern");
      if (name == "r") {
        Put(p, row, ch, kNoteCut, 0, -1, l.number);
        // Rests are echoed too, so the echo voice stops as well. Echoes that would land past the
        // last row are dropped, not carried into the next pattern.
        if (echo.channel >= 0 && row + echo.delay < kRowsPerPattern)
          Put(p, row + echo.delay, echo.channel, kNoteCut, 0, -1, l.number);
      } else if (name != "-") {
        const bool accent = !name.empty() && name.back() == '!';
        const std::string note = accent ? name.substr(0, name.size() - 1) : name;
        const uint8_t pitch = NoteByte(ParseNote(note, l.number), l.number);
        // "E5!/4" at volume 50 is written at 58; its echo stays at the fixed echo volume.
        Put(p, row, ch, pitch, inst, accent ? vol + 8 : vol, l.number);
        if (echo.channel >= 0 && row + echo.delay < kRowsPerPattern) {
          Put(p, row + echo.delay, echo.channel, pitch, inst, echo.volume, l.number);
        }
        // Only this token's own length counts, so "E5/4 -/4" gets no vibrato. For 6 rows, offsets
        // 3 to 5 carry H: the first sets the value, and the zeros continue it, as S3M players
        // reuse the last setting.
        if (vibrato != 0 && rows >= 6) {
          for (int k = 3; k < rows; ++k)
            PutEffect(p, row + k, ch, 'H', k == 3 ? vibrato : 0, l.number);
        }
      }
      row += rows;
    }
  }

  Module module_;
  std::map<std::string, uint8_t> instruments_;
  std::map<std::string, std::vector<Line>> grooves_;
  std::map<std::string, uint8_t> patternIndex_;
};

}  // namespace

// A new Compiler for each call keeps names and settings of one tune out of the next.
Module CompileScore(std::string_view text) { return Compiler().Run(text); }

}  // namespace zp::demo::music
