// Whole runs of the reader, from start-up to its exit, on a small issue built
// in a temporary directory, with mouse and keys given one input read at a time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/HandMadeIssueRun.h"
#include "ui/ScreenLayout.h"

namespace zp::test {

// One action per input read (a mouse read, or a frame spent waiting for a
// key). When the script is used up the window is closed, which ends the run
// through the orderly exit.
class RunScript final : public machine::Front {
 public:
  void Move(int x, int y, uint16_t buttons = 0);
  void Click(int x, int y, uint16_t button = 1);
  void Key(uint16_t ax);  // a cursor or page key (ASCII 0) as the fronts queue it
  void Call(std::function<void(machine::FrontPanel&)> check);
  void OnFrame(machine::FrontPanel& panel) override;
  std::size_t ActionsLeft() const { return actions_.size(); }

 private:
  struct Action {
    int x = 0, y = 0;
    uint16_t buttons = 0;
    int key = -1;
    std::function<void(machine::FrontPanel&)> call;
  };
  std::deque<Action> actions_;
  uint64_t lastPolls_ = 0;
};

struct RunResult {
  int exitCode = -1;
  std::string console;  // everything written to the text screen, UTF-8
  uint16_t videoMode = 0;
  std::array<uint8_t, 768> dac{};
};

// The issue: a heading, an article, a picture, a file entry and one whose
// name would leave the directory, on page 0; a picture as the last entry of
// page 7.
struct SmallIssue {
  SmallIssue();
  HandMadeIssueRun rig;
  std::vector<uint8_t> articleText;
  std::vector<uint8_t> picture;
  std::vector<uint8_t> lastPicture;
  std::vector<uint8_t> fileItem;

  std::filesystem::path Dir() const { return rig.dir; }
  // Writes ZP#51.CFG for VESA with music on or off.
  void WriteConfig(bool music = false) const;
  // Removes everything in the directory but ZP#51.EXE.
  void OnlyProgram() const;
};

// Entry places on page 0 and their pixel positions.
inline constexpr unsigned kHeadingEntry = 0, kArticleEntry = 1, kPictureEntry = 2, kFileEntry = 3,
                          kUnsafeFileEntry = 4, kBlankEntry = 5;
inline int EntryX(unsigned index) { return index < 20 ? 60 : 380; }
inline int EntryY(unsigned index) {
  return static_cast<int>(kCellHeight * (kFirstTextRow + index % (kEntriesPerPage / 2))) + 6;
}

// Runs the reader on the issue's directory.
RunResult RunReaderOn(const SmallIssue& issue, RunScript& script,
                      const std::function<void(machine::MachineConfig&)>& adjust = nullptr);
// The same with any front (which must end the run itself).
RunResult RunReaderOn(const SmallIssue& issue, machine::Front& front,
                      const std::function<void(machine::MachineConfig&)>& adjust = nullptr);

// The two page digits of the status line as the screen shows them, "??" when
// they match no pair of digits.
std::string ShownPageDigits(std::span<const uint8_t> memory,
                            const std::vector<uint8_t>& background);
std::string ShownPageDigits(const machine::FrontPanel& panel,
                            const std::vector<uint8_t>& background);

// The bar shows the six buttons in their normal state (false for less than a
// whole 640x480 screen).
bool BarShowsNormalButtons(std::span<const uint8_t> memory);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// zp51-headless and the demo issue's ZP#51.EXE of this build (they may not exist).
std::filesystem::path HeadlessTool();
std::filesystem::path DemoProgram();

}  // namespace zp::test
