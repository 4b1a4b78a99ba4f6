#include "tools/export/PageShots.h"

#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/FileNames.h"
#include "frame/Program.h"
#include "front/display/Png.h"
#include "front/headless/HeadlessFront.h"
#include "front/headless/Script.h"
#include "machine/FrontPanel.h"
#include "machine/ScratchFolder.h"
#include "machine/WholeFile.h"
#include "tools/export/Html.h"
#include "tools/zpissue/WorkPool.h"
#include "ui/ScreenLayout.h"

namespace zp::exporter {
namespace {

namespace fs = std::filesystem;
using headless::Command;
using headless::CommandKind;
using issue::WaitAll;
using issue::WorkPool;

// A frame budget far above what the walk takes, so a damaged issue cannot
// keep the run going.
constexpr uint64_t kFrameBudget = 2'000'000;

// A click in the middle of a button of the bar.
int ButtonCentreX(int place) { return static_cast<int>(ButtonLeft(place) + kButtonWidth / 2); }
constexpr int kButtonCentreY = static_cast<int>(kButtonTop + kButtonHeight / 2);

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

// The shots' image data: zlib level 6 with the default strategy. Measured on
// the demo's 444 shots (palette indices, unfiltered): level 6 gives
// 11,381,165 bytes in 3.5 s of one core; level 5 is 11% larger at half the
// time, level 7 2% smaller at 1.4 times it, levels 8-9 6% smaller at 3-6
// times it; the filtered strategy is larger at every level, run-length and
// Huffman-only ones three times larger.
constexpr front::PngDeflate kShotDeflate{6, front::PngDeflate::kDefaultStrategy};

// One run of the reader: contents page `page` (0-7), its shot when
// `contents`, and the pages of `entries` (entries of that page).
struct ShotRun {
  unsigned page = 0;
  bool contents = false;
  std::vector<unsigned> entries;
  unsigned shots = 0;
};

// Shots a run takes at most unless one article alone has more. Each run
// starts the reader afresh (tens of milliseconds), so runs are few enough to
// cost little and many enough to keep every core busy.
constexpr unsigned kShotsPerRun = 24;

// The runs that together take every shot. The split depends on the issue
// alone, never on the number of jobs, and each run starts from the reader's
// first screen, so the shots are the same however many run at once.
std::vector<ShotRun> SplitIntoRuns(const ArticlePages& pages) {
  std::vector<ShotRun> runs;
  for (unsigned page = 0; page < kContentsPages; ++page) {
    ShotRun run{page, true, {}, 1};
    for (unsigned i = 0; i < kEntriesPerPage; ++i) {
      const unsigned entry = page * kEntriesPerPage + i;
      if (pages[entry] == 0) continue;
      if (run.shots > 0 && run.shots + pages[entry] > kShotsPerRun) {
        runs.push_back(std::move(run));
        run = ShotRun{page, false, {}, 0};
      }
      run.entries.push_back(entry);
      run.shots += pages[entry];
    }
    if (run.shots > 0) runs.push_back(std::move(run));
  }
  return runs;
}

// Where the contents page shows entry `index` (0-39): the left column for
// the first half, the right for the rest, one row each from the first text
// row; the click falls inside the title, half a row down.
int TitleX(unsigned index) { return index < kEntriesPerPage / 2 ? 60 : 400; }
int TitleY(unsigned index) {
  return static_cast<int>(kCellHeight * (kFirstTextRow + index % (kEntriesPerPage / 2)) +
                          kCellHeight / 2);
}

std::vector<Command> PageWalk(const ShotRun& run, const ArticlePages& pages,
                              const fs::path& outDir) {
  Walk walk;
  // The first run's set-up: no music, VESA; then past the start-up pictures.
  walk.Idle();
  walk.Key("n");
  walk.Idle();
  walk.Key("1");
  walk.Idle();
  walk.Click(320, 240);
  for (unsigned page = 0; page < run.page; ++page)
    walk.Click(ButtonCentreX(kNextPlace), kButtonCentreY);
  if (run.contents) walk.Shot(outDir / ContentsShotName(run.page + 1));
  for (const unsigned entry : run.entries) {
    const unsigned i = entry % kEntriesPerPage;
    walk.Click(TitleX(i), TitleY(i));
    for (unsigned p = 1; p <= pages[entry]; ++p) {
      if (p > 1) walk.Click(ButtonCentreX(kNextPlace), kButtonCentreY);
      walk.Shot(outDir / ArticleShotName(entry, p));
    }
    walk.Click(ButtonCentreX(kContentsPlace), kButtonCentreY);
  }
  return walk.Take();
}

// Joins each pair of shots of one screen: the right half of the strip below
// the button bar, where the first shot shows the pointer, comes from the
// second, whose pointer is in the left half. `write` takes the joined picture.
class PointerlessShots {
 public:
  using Writer = std::function<void(const std::string&, const front::DisplayImage&)>;
  explicit PointerlessShots(Writer write) : write_(std::move(write)) {}
  void Add(const std::string& path, const front::DisplayImage& image) {
    if (!held_ || heldPath_ != path) {
      held_ = image;
      heldPath_ = path;
      return;
    }
    front::DisplayImage joined = std::move(*held_);
    held_.reset();
    if (joined.width == image.width && joined.height == image.height) {
      for (int y = kBelowBar; y < joined.height; ++y)
        for (int x = joined.width / 2; x < joined.width; ++x) {
          const auto at = static_cast<std::size_t>(y * joined.width + x);
          joined.argb[at] = image.argb[at];
        }
    }
    write_(path, joined);
  }

 private:
  Writer write_;
  std::optional<front::DisplayImage> held_;
  std::string heldPath_;
};

// What one run reports, gathered in the runs' order afterwards.
struct RunResult {
  bool ended = false;      // the program ended before the walk was done
  std::string failedShot;  // the first shot that could not be written
  bool ok = true;
  std::ostringstream errors;
};

void ShootRun(const ShotRun& run, const ArticlePages& pages, const IssueTables& tables,
              const fs::path& folder, const fs::path& outDir, RunResult& result) {
  machine::MachineConfig config;
  config.directory = folder;
  config.hasSound = false;
  config.echoStdout = false;
  config.maxFrames = kFrameBudget;
  machine::Machine machine(config);
  headless::HeadlessFront front(PageWalk(run, pages, outDir), result.errors);
  PointerlessShots shots([&result](const std::string& path, const front::DisplayImage& image) {
    if (!front::WritePalettePng(path, image, kShotDeflate) && result.failedShot.empty())
      result.failedShot = path;
  });
  front.SetShotWriter([&shots](const std::string& path, const front::DisplayImage& image) {
    shots.Add(path, image);
    return true;  // a failure is reported once the run is over
  });
  machine::FrontPanel panel(machine);
  panel.SetFront(&front);
  try {
    RunReader(machine, tables);
  } catch (const machine::ProgramExit&) {
  } catch (const machine::MachineHalt&) {
  }
  panel.SetFront(nullptr);
  // The walk ends with its close; a program that ended before it was
  // showing something else than the pages asked for.
  result.ended = !front.Done();
  result.ok = front.Ok() && !result.ended && result.failedShot.empty();
}

}  // namespace

std::string ContentsShotName(unsigned page) { return "contents/" + std::to_string(page) + ".png"; }

std::string ArticleShotName(unsigned entry, unsigned page) {
  return "articles/" + EntryNumber(entry) + "-" + std::to_string(page) + ".png";
}

bool ShootPages(const fs::path& exe, const IssueTables& tables, const ArticlePages& pages,
                const fs::path& outDir, WorkPool& pool, std::ostream& err) {
  // The reader runs in a folder of its own, made fresh and removed after;
  // each run has a folder in it for the files the reader writes, the issue
  // the one copy, linked in (copied where links are not to be had).
  const machine::ScratchFolder folder(outDir, "reader");
  const fs::path scratch = folder.Path();
  const std::vector<ShotRun> runs = SplitIntoRuns(pages);
  if (!folder.Made() || !machine::MakeFolder(outDir / "contents")) {
    err << "zpexport: " << outDir.string()
        << ": no folders can be made there for the reader and its shots\n";
    return false;
  }
  std::error_code ec;
  fs::copy_file(exe, scratch / kProgramFileName, ec);
  for (std::size_t r = 0; r < runs.size() && !ec; ++r) {
    const fs::path runFolder = scratch / std::to_string(r);
    fs::create_directory(runFolder, ec);
    if (!ec) fs::create_hard_link(scratch / kProgramFileName, runFolder / kProgramFileName, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(scratch / kProgramFileName, runFolder / kProgramFileName, ec);
    }
  }
  if (ec) {
    err << "zpexport: " << scratch.string() << ": " << ec.message() << "\n";
    return false;
  }
  std::vector<RunResult> results(runs.size());
  std::vector<std::future<void>> done;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    done.push_back(pool.Submit([&, r] {
      ShootRun(runs[r], pages, tables, scratch / std::to_string(r), outDir, results[r]);
    }));
  }
  WaitAll(done);
  bool ok = true;
  bool ended = false;
  std::string failedShot;
  for (RunResult& result : results) {
    err << result.errors.str();
    ok = ok && result.ok;
    ended = ended || result.ended;
    if (failedShot.empty()) failedShot = result.failedShot;
  }
  if (ended) err << "zpexport: the reader ended before it had shown every page\n";
  if (!failedShot.empty()) err << "zpexport: " << failedShot << ": cannot be written\n";
  return ok;
}

}  // namespace zp::exporter
