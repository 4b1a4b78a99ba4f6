// Reading a module file whole into a DOS block, starting it, fading it out
// and stopping it through the machine's module player.
#include "music/Music.h"

#include <algorithm>

#include "base/Run.h"

namespace zp {

namespace {

constexpr uint16_t kReadPiece = 32768;

void FreeModuleBlock(Run& run) {
  if (run.music.moduleLoaded) {
    run.machine.DosFree(run.music.moduleSegment);
    run.music.moduleLoaded = false;
    run.music.moduleParagraphs = 0;
    run.music.moduleSize = 0;
  }
}

}  // namespace

std::span<uint8_t> ModuleBlock(Run& run) {
  if (!run.music.moduleLoaded) return {};
  return run.machine.Conventional(run.music.moduleSegment, 0,
                                  uint32_t{run.music.moduleParagraphs} * 16u);
}

uint16_t LoadModuleFile(Run& run, const char* name) {
  machine::Machine& m = run.machine;
  std::optional<uint16_t> handle = m.DosOpen(name);
  if (!handle) return 1;
  auto fail = [&](uint16_t result) {
    m.DosClose(*handle);
    FreeModuleBlock(run);
    return result;
  };

  std::optional<uint32_t> size = m.DosSeek(*handle, 0, machine::SeekOrigin::End);
  if (!size) return fail(1);
  // One paragraph more than the size needs, also for a multiple of 16. A file
  // too large for a 16-bit paragraph count cannot get a block of its size.
  uint32_t paragraphs = *size / 16u + 1u;
  if (paragraphs > 0xFFFFu) return fail(2);

  std::optional<uint16_t> segment = m.DosAllocate(static_cast<uint16_t>(paragraphs));
  if (!segment) return fail(2);
  run.music.moduleLoaded = true;
  run.music.moduleSegment = *segment;
  run.music.moduleParagraphs = static_cast<uint16_t>(paragraphs);
  run.music.moduleSize = *size;

  if (!m.DosSeek(*handle, 0, machine::SeekOrigin::Start)) return fail(1);

  std::span<uint8_t> block = ModuleBlock(run);
  if (block.size() < paragraphs * 16u) return fail(2);
  // Piece after piece into the next 32,768 bytes of the block, until a read
  // comes back short. A read never asks for more than the block has left, so
  // a file that grew since its size was taken cannot overrun the block.
  uint32_t filled = 0;
  for (;;) {
    uint32_t room = static_cast<uint32_t>(block.size()) - filled;
    uint16_t want = static_cast<uint16_t>(std::min<uint32_t>(kReadPiece, room));
    std::optional<uint16_t> got = m.DosRead(*handle, block.data() + filled, want);
    if (!got) return fail(1);
    filled += *got;
    if (*got < kReadPiece) break;
  }
  run.music.moduleSize = std::min(*size, filled);
  m.DosClose(*handle);
  return 0;
}

uint16_t MusicEnabled(const Run& run) { return run.music.musicEnabled; }

void SetMusicEnabled(Run& run, uint16_t enabled) {
  run.music.musicEnabled = enabled;
  run.music.musicPlaying = 0;
}

void StartMusic(Run& run, const char* name) {
  if (run.music.musicEnabled == 0 || run.music.musicPlaying == 1) return;
  machine::ModulePlayer& player = run.machine.Player();
  player.PlayerInit();  // before every start; its result is not looked at
  if (LoadModuleFile(run, name) != 0) run.ExitProgram();
  player.PlayerStart(ModuleBlock(run).first(run.music.moduleSize));
  run.music.musicPlaying = 1;
}

void StopMusic(Run& run) {
  if (run.music.musicEnabled == 0 || run.music.musicPlaying == 0) return;
  machine::ModulePlayer& player = run.machine.Player();
  player.PlayerFadeOut(run.machine, ModuleBlock(run).first(run.music.moduleSize));
  player.PlayerStop();  // the player lets go of the block before it is freed
  FreeModuleBlock(run);
  run.music.musicPlaying = 0;
}

}  // namespace zp
