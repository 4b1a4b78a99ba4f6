#include "tools/export/PageShots.h"

#include <deque>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

#include "frame/Program.h"
#include "front/display/Png.h"
#include "front/headless/HeadlessFront.h"
#include "front/headless/Script.h"
#include "machine/ScratchFolder.h"
#include "machine/WholeFile.h"
#include "tools/export/Html.h"
#include "ui/ButtonArt.h"

namespace zp::exporter {
namespace {

namespace fs = std::filesystem;
using headless::Command;
using headless::CommandKind;

// A frame budget far above what the walk takes, so a damaged issue cannot
// keep the run going.
constexpr uint64_t kFrameBudget = 2'000'000;

int ButtonCentre(int button) { return static_cast<int>(ButtonLeft(button) + kButtonWidth / 2); }
constexpr int kButtonRow = static_cast<int>(kButtonTop + kButtonHeight / 2);
constexpr int kNextButton = 2;
constexpr int kContentsButton = 3;

// Below the button bar the reader draws only the background: the pointer is
// parked there for a shot, in the right corner and then in the left one.
constexpr int kBelowBar = static_cast<int>(kButtonTop + kButtonHeight);
constexpr int kParkRightX = 639;
constexpr int kParkLeftX = 0;
constexpr int kParkY = 479;

class Walk {
 public:
  void Key(const char* name) { Add(CommandKind::Key, *headless::KeyCode(name)); }
  void Idle() { Add(CommandKind::Idle); }
  void Click(int x, int y) {
    Add(CommandKind::Move, x, y);
    Add(CommandKind::Press, 1);
    Add(CommandKind::Wait, 2);
    Add(CommandKind::Release, 1);
    Add(CommandKind::Wait, 2);
    Idle();
  }
  // Two shots of the same screen, the pointer parked in the bottom right
  // corner and then in the bottom left one; PointerlessShots makes one
  // picture without the pointer of them.
  void Shot(const fs::path& path) {
    for (const int x : {kParkRightX, kParkLeftX}) {
      Add(CommandKind::Move, x, kParkY);
      Add(CommandKind::Wait, 2);
      Idle();
      Add(CommandKind::Shot).path = path.string();
    }
  }
  std::vector<Command> Take() {
    Add(CommandKind::Close);
    return std::move(commands_);
  }

 private:
  Command& Add(CommandKind kind, int a = 0, int b = 0) {
    Command command;
    command.kind = kind;
    command.a = a;
    command.b = b;
    return commands_.emplace_back(std::move(command));
  }

  std::vector<Command> commands_;
};

// Writes the shots on a few threads beside the run, which would otherwise
// spend most of its time compressing them.
class ShotQueue {
 public:
  ~ShotQueue() { Finish(); }
  bool Add(const std::string& path, const front::DisplayImage& image) {
    if (pending_.size() >= kWriters) Collect();
    pending_.push_back(std::async(std::launch::async, [path, image] {
      return front::WritePalettePng(path, image) ? std::string() : path;
    }));
    return true;  // a failure is reported when it is collected
  }
  // Waits for every write; false when one failed.
  bool Finish() {
    while (!pending_.empty()) Collect();
    return failed_.empty();
  }
  const std::string& Failed() const { return failed_; }

 private:
  static constexpr std::size_t kWriters = 4;
  void Collect() {
    const std::string failed = pending_.front().get();
    pending_.pop_front();
    if (!failed.empty() && failed_.empty()) failed_ = failed;
  }
  std::deque<std::future<std::string>> pending_;
  std::string failed_;
};

// Joins each pair of shots of one screen: the right half of the strip below
// the button bar, where the first shot shows the pointer, comes from the
// second, whose pointer is in the left half.
class PointerlessShots {
 public:
  explicit PointerlessShots(ShotQueue& queue) : queue_(queue) {}
  bool Add(const std::string& path, const front::DisplayImage& image) {
    if (!held_ || heldPath_ != path) {
      held_ = image;
      heldPath_ = path;
      return true;
    }
    front::DisplayImage joined = std::move(*held_);
    held_.reset();
    if (joined.width != image.width || joined.height != image.height) return queue_.Add(path, joined);
    for (int y = kBelowBar; y < joined.height; ++y)
      for (int x = joined.width / 2; x < joined.width; ++x) {
        const auto at = static_cast<std::size_t>(y * joined.width + x);
        joined.argb[at] = image.argb[at];
      }
    return queue_.Add(path, joined);
  }

 private:
  ShotQueue& queue_;
  std::optional<front::DisplayImage> held_;
  std::string heldPath_;
};

// Where the contents page shows entry `index` (0-39): the left column for
// the first 20, the right for the rest, one 16-pixel row each from row 6.
int TitleX(unsigned index) { return index < kEntriesPerPage / 2 ? 60 : 400; }
int TitleY(unsigned index) { return static_cast<int>(16 * (6 + index % 20) + 8); }

std::vector<Command> PageWalk(const ArticlePages& pages, const fs::path& outDir) {
  Walk walk;
  // The first run's set-up: no music, VESA; then past the start-up pictures.
  walk.Idle();
  walk.Key("n");
  walk.Idle();
  walk.Key("1");
  walk.Idle();
  walk.Click(320, 240);
  for (unsigned page = 0; page < kContentsPages; ++page) {
    walk.Shot(outDir / ContentsShotName(page + 1));
    for (unsigned i = 0; i < kEntriesPerPage; ++i) {
      const unsigned entry = page * kEntriesPerPage + i;
      if (pages[entry] == 0) continue;
      walk.Click(TitleX(i), TitleY(i));
      for (unsigned p = 1; p <= pages[entry]; ++p) {
        if (p > 1) walk.Click(ButtonCentre(kNextButton), kButtonRow);
        walk.Shot(outDir / ArticleShotName(entry, p));
      }
      walk.Click(ButtonCentre(kContentsButton), kButtonRow);
    }
    walk.Click(ButtonCentre(kNextButton), kButtonRow);
  }
  return walk.Take();
}

}  // namespace

std::string ContentsShotName(unsigned page) { return "contents/" + std::to_string(page) + ".png"; }

std::string ArticleShotName(unsigned entry, unsigned page) {
  return "articles/" + EntryNumber(entry) + "-" + std::to_string(page) + ".png";
}

bool ShootPages(const fs::path& exe, const IssueTables& tables, const ArticlePages& pages,
                const fs::path& outDir, std::ostream& err) {
  // The reader runs in a folder of its own, made fresh and removed after.
  const machine::ScratchFolder folder(outDir, "reader");
  const fs::path scratch = folder.Path();
  std::error_code ec;
  if (!folder.Made() || !machine::MakeFolder(outDir / "contents")) {
    err << "zpexport: " << outDir.string() << ": no folders can be made there for the reader and its shots\n";
    return false;
  }
  fs::copy_file(exe, scratch / "ZP#51.EXE", ec);
  if (ec) {
    err << "zpexport: " << scratch.string() << ": " << ec.message() << "\n";
    return false;
  }
  machine::MachineConfig config;
  config.directory = scratch;
  config.hasSound = false;
  config.echoStdout = false;
  config.maxFrames = kFrameBudget;
  bool ok = true;
  {
    machine::Machine machine(config);
    headless::HeadlessFront front(PageWalk(pages, outDir), err);
    ShotQueue queue;
    PointerlessShots shots(queue);
    front.SetShotWriter([&shots](const std::string& path, const front::DisplayImage& image) {
      return shots.Add(path, image);
    });
    machine.SetFront(&front);
    try {
      RunReader(machine, tables);
    } catch (const machine::ProgramExit&) {
    } catch (const machine::MachineHalt&) {
    }
    machine.SetFront(nullptr);
    // The walk ends with its close; a program that ended before it was
    // showing something else than the pages asked for.
    if (!front.Done()) {
      err << "zpexport: the reader ended before it had shown every page\n";
      ok = false;
    }
    if (!queue.Finish()) {
      err << "zpexport: " << queue.Failed() << ": cannot be written\n";
      ok = false;
    }
    ok = front.Ok() && ok;
  }
  return ok;
}

}  // namespace zp::exporter
