/*
 * Assembles a small issue byte by byte and drives the reader's own code on it with scripted mouse
 * input. A test adds streams and contents entries first; Build then closes the archive with the
 * background, writes the files and starts the machine and the run. After that, OpenArticle or
 * other reader code runs inside RunUntilScriptDone. ScriptFront feeds it one step per frame in
 * which the mouse was read, and ends it by throwing ScriptDone when the steps are used up.
 */
#include "tests/common/HandMadeIssueRun.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "archive/Extraction.h"
#include "frame/Configuration.h"
#include "frame/Program.h"
#include "implode/Encoder.h"
#include "machine/LittleEndian.h"
#include "machine/OpenmptPlayer.h"
#include "screen/BackgroundStore.h"
#include "screen/Screen.h"
#include "screen/Video.h"
#include "tests/common/QuietConfig.h"
#include "ui/ArticleReader.h"
#include "ui/Input.h"

namespace zp::test {

namespace {

using machine::WriteLe16;
using machine::WriteLe32;

// S3M pointers count 16-byte paragraphs, so each part they point to must start on such a boundary.
// 102 bytes grow to 112; a size that is already a multiple of 16 stays.
void PadToParagraph(std::vector<uint8_t>& f) { f.resize((f.size() + 15) / 16 * 16, 0); }

void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Fields are padded with spaces and have no terminator; text longer than the field is cut, and an
// empty text leaves it blank.
void SetText(std::span<uint8_t> field, const std::string& text) {
  std::fill(field.begin(), field.end(), ' ');
  std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
}

}  // namespace

// The parts are appended in file order: header, orders, pointers, instrument, pattern, sample.
// Pointers and instrument fields are filled in last, when the positions of the parts are known.
std::vector<uint8_t> MakeS3m(uint8_t globalVolume, uint8_t pitch, bool steady) {
  std::vector<uint8_t> f(0x60, 0);
  std::memcpy(f.data(), "zp test tune", 12);
  f[0x1C] = 0x1A;
  f[0x1D] = 16;
  WriteLe16(f, 0x20, 2);       // orders
  WriteLe16(f, 0x22, 1);       // instruments
  WriteLe16(f, 0x24, 1);       // patterns
  WriteLe16(f, 0x28, 0x1320);  // tracker version
  WriteLe16(f, 0x2A, 2);       // unsigned samples
  std::memcpy(&f[0x2C], "SCRM", 4);
  f[0x30] = globalVolume;
  f[0x31] = 6;
  f[0x32] = 125;
  f[0x33] = 0xB0;  // stereo, master volume 48
  for (int ch = 0; ch < 32; ++ch) f[0x40 + ch] = ch == 0 ? 0 : 255;
  f.push_back(0);    // order 0: pattern 0
  f.push_back(255);  // end of the order list
  // Reserves two 16-bit pointers, one for the instrument and one for the pattern.
  const std::size_t pointers = f.size();
  f.resize(pointers + 4, 0);
  PadToParagraph(f);

  const std::size_t instrument = f.size();
  f.resize(instrument + 80, 0);
  PadToParagraph(f);
  const std::size_t pattern = f.size();
  std::vector<uint8_t> rows;
  for (int row = 0; row < 64; ++row) {
    // Steady plays row 0 only; otherwise every eighth row has a note, and the pitch goes up one
    // step every 16 rows: row 24 plays pitch + 1, row 56 pitch + 3.
    if (steady ? row == 0 : row % 8 == 0) {
      rows.push_back(0x20 | 0x40);  // channel 0: note, instrument and volume
      rows.push_back(static_cast<uint8_t>(pitch + (row / 16) % 4));
      rows.push_back(1);
      rows.push_back(64);
    }
    // A zero byte ends each row, including rows without a note.
    rows.push_back(0);
  }
  f.resize(pattern + 2, 0);
  // The stored length counts its own two bytes: eight notes of 4 bytes and 64 row ends make 96,
  // stored as 98.
  WriteLe16(f, pattern, static_cast<uint16_t>(rows.size() + 2));
  f.insert(f.end(), rows.begin(), rows.end());
  PadToParagraph(f);
  const std::size_t sample = f.size();
  constexpr uint32_t kSampleLength = 512;
  // A period is 32 bytes, so 512 bytes hold 16 whole periods and the loop joins without a jump.
  // The samples are unsigned, and the two levels lie equally far from the middle, 0x80.
  for (uint32_t i = 0; i < kSampleLength; ++i) f.push_back((i % 32) < 16 ? 0xC0 : 0x40);

  // With the sizes above, the instrument starts at byte 112, paragraph 7, and the pattern at 192,
  // paragraph 12.
  WriteLe16(f, pointers, static_cast<uint16_t>(instrument / 16));
  WriteLe16(f, pointers + 2, static_cast<uint16_t>(pattern / 16));
  const std::size_t in = instrument;
  f[in] = 1;  // sample instrument
  std::memcpy(&f[in + 1], "SQUARE.SMP", 10);
  const uint32_t samplePara = static_cast<uint32_t>(sample / 16);
  // The sample's paragraph number has 24 bits, stored with the high byte first and then the low 16
  // bits in little-endian order.
  f[in + 0x0D] = static_cast<uint8_t>(samplePara >> 16);
  WriteLe16(f, in + 0x0E, static_cast<uint16_t>(samplePara));
  WriteLe32(f, in + 0x10, kSampleLength);
  // The loop runs from 0 to the full length, so the note sounds for as long as it is held.
  WriteLe32(f, in + 0x14, 0);
  WriteLe32(f, in + 0x18, kSampleLength);
  f[in + 0x1C] = 64;
  f[in + 0x1F] = 1;  // looped
  WriteLe32(f, in + 0x20, 8363);
  std::memcpy(&f[in + 0x30], "square", 6);
  std::memcpy(&f[in + 0x4C], "SCRS", 4);
  return f;
}

std::vector<uint8_t> MakeCel(uint16_t w, uint16_t h, const std::vector<uint8_t>& pixels) {
  // 32 bytes of header and 768 of palette; the palette stays zero, so all its colours are black.
  std::vector<uint8_t> f(800, 0);
  WriteLe16(f, 0, 0x9119);
  WriteLe16(f, 2, w);
  WriteLe16(f, 4, h);
  f[10] = 8;
  // Widened before multiplying, as the product can exceed 16 bits: 640 x 480 is 307,200.
  WriteLe32(f, 12, uint32_t{w} * h);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

std::vector<uint8_t> PcxEncode(std::span<const uint8_t> pixels) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < pixels.size();) {
    const uint8_t v = pixels[i];
    std::size_t run = 1;
    while (i + run < pixels.size() && pixels[i + run] == v && run < 63) ++run;
    // A byte of 0xC0 or more is read as a run count, so even a single such value needs a count of
    // 1 before it. 5, 5, 5, 0xC8 becomes C3 05 C1 C8, and 70 equal bytes become a run of 63 and
    // one of 7.
    if (run > 1 || v >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(v);
    i += run;
  }
  return out;
}

std::vector<uint8_t> MakePcx(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels,
                             const std::vector<uint8_t>& palette768, uint16_t ymax,
                             uint16_t verticalResolution) {
  std::vector<uint8_t> f(128, 0);
  f[0] = 0x0A;
  f[1] = 5;
  f[2] = 1;
  f[3] = 8;
  // The right edge is inclusive, so a width of 640 is stored as 639; width must be at least 1.
  WriteLe16(f, 8, static_cast<uint16_t>(width - 1));
  WriteLe16(f, 10, ymax);
  WriteLe16(f, 12, width);
  WriteLe16(f, 14, verticalResolution);
  f[65] = 1;
  WriteLe16(f, 66, width);
  f[68] = 1;
  (void)height;
  const std::vector<uint8_t> body = PcxEncode(pixels);
  f.insert(f.end(), body.begin(), body.end());
  // PCX readers look for this marker 769 bytes before the end of the file, so nothing may follow
  // the palette.
  f.push_back(0x0C);
  f.insert(f.end(), palette768.begin(), palette768.end());
  return f;
}

std::vector<uint8_t> ArticleText(const std::vector<std::string>& lines) {
  std::vector<uint8_t> text;
  // The last line gets its CR LF too; an empty list gives just the 0x1A.
  for (const std::string& line : lines) {
    text.insert(text.end(), line.begin(), line.end());
    text.push_back(0x0D);
    text.push_back(0x0A);
  }
  text.push_back(0x1A);
  return text;
}

void ScriptFront::Click(int x, int y, uint16_t button) {
  steps_.push_back({x, y, button});
  // The release is a step of its own, so two clicks in a row are seen as two presses.
  steps_.push_back({x, y, 0});
}

void ScriptFront::Move(int x, int y) { steps_.push_back({x, y, 0}); }

void ScriptFront::OnFrame(machine::FrontPanel& panel) {
  ++frames;
  // Called before the poll check, so it also sees frames that take no step.
  if (everyFrame) everyFrame(panel);
  // Only frames in which the program reads the mouse take the next step.
  if (panel.InputPolls() == lastPolls_) return;
  lastPolls_ = panel.InputPolls();
  // Thrown at the first read after the last step, which leaves the program time to act on that
  // step.
  if (steps_.empty()) throw ScriptDone{};
  const Step step = steps_.front();
  steps_.pop_front();
  panel.SetMousePixel(step.x, step.y);
  panel.SetMouseButtons(step.buttons);
}

HandMadeIssueRun::HandMadeIssueRun() {
  background.resize(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Values cycle through 0x30 to 0x36 in 8x16 blocks: (80, 32) gives 0x30 + 12 % 7 = 0x35.
      background[y * 640 + x] = static_cast<uint8_t>(0x30 + (x / 8 + y / 16) % 7);
    }
  }
  // Palette components stay within 0 to 63.
  for (int i = 0; i < 256; ++i) {
    tables.masterPalette[3 * i] = static_cast<uint8_t>(i % 64);
    tables.masterPalette[3 * i + 1] = static_cast<uint8_t>((i / 4) % 64);
    tables.masterPalette[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
  }
  SetText(tables.tune1Title, "TUNE ONE");
  SetText(tables.tune2Title, "SECOND TUNE!");
  SetText(tables.composerCredit, "by the zp51 test composer");
  for (ContentsEntry& entry : tables.contents) SetText(entry.title, "");
}

HandMadeIssueRun::~HandMadeIssueRun() {
  // The run goes before the machine it was created on. The machine is released here because it was
  // given a pointer to `front`, which is declared later and would otherwise be destroyed first.
  run.reset();
  machine.reset();
}

uint32_t HandMadeIssueRun::AddStream(std::span<const uint8_t> decoded, bool ascii) {
  // Taken before the append, so it is where this stream will start; the first stream gets 0.
  const uint32_t offset = static_cast<uint32_t>(archive.size());
  const std::vector<uint8_t> stream =
      implode::Implode(decoded, ascii ? implode::LiteralMode::Ascii : implode::LiteralMode::Binary);
  archive.insert(archive.end(), stream.begin(), stream.end());
  return offset;
}

// A pictureRef of 0 means the article has no picture, which is how OpenArticle reads it.
ContentsEntry& HandMadeIssueRun::SetEntry(unsigned index, ItemKind kind, const std::string& title,
                                          uint32_t offset, uint16_t pictureRef) {
  ContentsEntry& entry = tables.contents[index];
  SetText(entry.title, title);
  entry.kind = static_cast<uint8_t>(kind);
  entry.offset = offset;
  entry.pictureRef = pictureRef;
  return entry;
}

// Call once, after all streams are added: each call appends a background to `archive`.
void HandMadeIssueRun::Build(bool sound, bool musicEnabled) {
  // The background picture last: its headers, then the 307,200-byte body.
  tables.offsets.backgroundPicture = static_cast<uint32_t>(archive.size());
  archive.resize(archive.size() + 824, 0);
  archive.insert(archive.end(), background.begin(), background.end());
  // Negative distance from the end of the file, so it needs the final archive size. With no
  // streams it is -(824 + 307,200) = -308,024. It holds because the archive is the last thing in
  // the file.
  tables.offsets.archiveStartFromEnd = -static_cast<int32_t>(archive.size());

  std::vector<uint8_t> exe(64, 0);
  exe[0] = 'M';
  exe[1] = 'Z';
  exe.insert(exe.end(), archive.begin(), archive.end());
  WriteFile(dir / kProgramFileName, exe);
  WriteFile(dir / "ZP_51_1.S3M", module1);
  WriteFile(dir / "ZP_51_2.S3M", module2);

  machine::MachineConfig config = QuietConfig();
  config.directory = dir;
  config.hasSound = sound;
  machine = std::make_unique<machine::Machine>(config);
  Panel().SetFront(&front);
  Panel().SetPlayer(machine::MakeOpenmptPlayer(sound));
  // The program's own start: start values, then the configuration (VESA,
  // music as asked) read from its file.
  run = std::make_unique<Run>(*machine, tables);
  InitialiseRun(*run);
  const uint8_t configuration[] = {
      static_cast<uint8_t>(musicEnabled ? 1 : 0), 0, 1, 2, 0x4F, 2, 0x4F, 2, 0x4F};
  // Must be written before ReadConfiguration, which takes the settings from this file.
  WriteFile(dir / "ZP#51.CFG", configuration);
  ReadConfiguration(*run);
  FillBackgroundStore(*run);
  SetVideoMode(*run, 0);
  InitMouse(*run);
  Panel().SetMousePixel(600, 470);  // off the text and the buttons
}

void HandMadeIssueRun::OpenArticle(const ContentsEntry& entry) {
  // The article reader is handed only the entry, so the text has to be decoded into the run
  // beforehand.
  DecodeArticleText(*run, entry.offset, entry.pictureRef != 0);
  InvalidateBank(*run);
  RunArticleReader(*run, entry);
  InvalidateBank(*run);
}

// Only ScriptDone is caught; other exceptions reach the test. False means `body` returned by
// itself, possibly with steps left.
bool HandMadeIssueRun::RunUntilScriptDone(const std::function<void()>& body) {
  try {
    body();
  } catch (const ScriptDone&) {
    return true;
  }
  return false;
}

// Copies the first 307,200 bytes of display memory, one per pixel, so the result keeps its content
// when the program draws on.
std::vector<uint8_t> HandMadeIssueRun::Screen() const {
  const auto& vram = Panel().DisplayMemory();
  return std::vector<uint8_t>(vram.begin(), vram.begin() + 640 * 480);
}

uint8_t HandMadeIssueRun::Pixel(int x, int y) const { return Panel().DisplayMemory()[640 * y + x]; }

}  // namespace zp::test
