// A small issue made by hand in a folder of its own (ZP#51.EXE with its
// archive, module files), a machine and a run of the reader's parts on it,
// and a front that plays scripted mouse actions. What the reader, viewer,
// music and music menu tests run on; the whole runs build their issue with it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "archive/Tables.h"
#include "base/Run.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/TempDir.h"

namespace zp::test {

// ---- Files the issue is made of ----

// A playable S3M module: one looped square-wave instrument, one pattern of
// notes on one channel. `globalVolume` goes to offset 0x30; `pitch` picks the
// note so that two modules sound different; `steady` plays one held note from
// the first row, for an even level.
std::vector<uint8_t> MakeS3m(uint8_t globalVolume = 64, uint8_t pitch = 0x50, bool steady = false);

// An Autodesk Animator CEL: header, palette, w x h pixels.
std::vector<uint8_t> MakeCel(uint16_t w, uint16_t h, const std::vector<uint8_t>& pixels);

// A PCX file: 128-byte header with Ymax and the vertical resolution as given,
// run-length coded pixels, 0x0C and a 768-byte palette (8-bit values).
std::vector<uint8_t> MakePcx(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels,
                             const std::vector<uint8_t>& palette768, uint16_t ymax,
                             uint16_t verticalResolution);
// Run-length coding as PCX files store it (runs of up to 63, values >= 0xC0 as runs).
std::vector<uint8_t> PcxEncode(std::span<const uint8_t> pixels);

// An article text: the lines joined with CR LF, then 0x1A.
std::vector<uint8_t> ArticleText(const std::vector<std::string>& lines);

// ---- A script of mouse actions ----

struct ScriptDone {};  // thrown when the program waits for input after the last action

class ScriptFront final : public machine::Front {
 public:
  // Pointer at (x, y) and the button (1 left, 2 right) pressed for one read,
  // then released.
  void Click(int x, int y, uint16_t button);
  // The pointer at (x, y) for one read, no button down.
  void Move(int x, int y);
  void OnFrame(machine::FrontPanel& panel) override;

  std::function<void(machine::FrontPanel&)> everyFrame;  // called at every frame
  uint64_t frames = 0;

 private:
  struct Step {
    int x, y;
    uint16_t buttons;
  };
  std::deque<Step> steps_;
  uint64_t lastPolls_ = 0;
};

// Screen places of the bar's buttons and of a text cell.
inline constexpr int kButtonY = 440;
inline int ButtonX(int button) { return 16 + 104 * (button - 1) + 40; }  // 1-6, as on screen
inline constexpr int kPreviousX = 16 + 40, kNextX = 120 + 40, kMenuX = 224 + 40, kSaveX = 328 + 40,
                     kMusicX = 432 + 40, kExitX = 536 + 40;

// ---- The rig ----

struct HandMadeIssueRun {
  HandMadeIssueRun();
  ~HandMadeIssueRun();

  // Items of the archive, in the order added; the background goes last (Build).
  uint32_t AddStream(std::span<const uint8_t> decoded, bool ascii);
  // A contents entry on page 0.
  ContentsEntry& SetEntry(unsigned index, ItemKind kind, const std::string& title, uint32_t offset,
                          uint16_t pictureRef = 0);
  // Writes ZP#51.EXE and the module files, creates the machine and the run,
  // sets 640x480, fills the background store and starts the mouse.
  void Build(bool sound = true, bool musicEnabled = true);

  // What the contents loop does on an article entry.
  void OpenArticle(const ContentsEntry& entry);
  // Runs `body` until the script is used up (ScriptDone) or it returns.
  // Returns true when the script ran out.
  bool RunUntilScriptDone(const std::function<void()>& body);

  std::vector<uint8_t> Screen() const;  // the displayed 640x480 bytes
  uint8_t Pixel(int x, int y) const;

  TempDir temp;
  std::filesystem::path dir = temp.Path();
  IssueTables tables;
  std::vector<uint8_t> archive;
  std::vector<uint8_t> module1 = MakeS3m(64, 0x50);
  std::vector<uint8_t> module2 = MakeS3m(48, 0x60);
  std::vector<uint8_t> background;  // 307,200 body bytes
  std::unique_ptr<machine::Machine> machine;
  // The machine as the fronts see it.
  machine::FrontPanel Panel() const { return machine::FrontPanel(*machine); }
  std::unique_ptr<Run> run;
  ScriptFront front;
};

}  // namespace zp::test
