// Script execution in virtual time.
#include "front/headless/HeadlessFront.h"

#include <functional>

#include "front/display/DisplayImage.h"
#include "front/display/Png.h"
#include "machine/WholeFile.h"

namespace zp::headless {
namespace {

// Carries out a parsed script against the machine, one display frame at a time. OnFrame brings the
// WAV up to date, returns while a wait or an idle is pending, and otherwise lets RunCommands take
// commands from next_ until one needs frames to pass. Input goes to the panel; captures go through
// Capture, where a failure clears ok_ but does not stop the script. After a close nothing more is
// taken until Finish, which is meant for the time after the program has ended and tries the
// captures that remain.
bool WriteBytes(const std::string& path, const uint8_t* data, std::size_t size) {
  return machine::ReplaceWholeFile(path, std::span(data, size));
}

}  // namespace

// Each part is folded in after a multiplication by 31, so the order of the parts counts. std::hash
// promises equal results only within one execution, so compare these values within a run and do
// not store them.
std::size_t DisplayHash(const machine::FrontPanel& machine) {
  const auto& vram = machine.DisplayMemory();
  const auto& dac = machine.Dac();
  std::hash<std::string_view> hash;
  std::size_t h = hash(std::string_view(reinterpret_cast<const char*>(vram.data()), vram.size()));
  h = h * 31 + hash(std::string_view(reinterpret_cast<const char*>(dac.data()), dac.size()));
  h = h * 31 + hash(machine.TextConsole().ToUtf8());
  h = h * 31 + machine.VideoMode();
  h = h * 31 + (machine.DisplayOn() ? 1 : 0);
  return h;
}

HeadlessFront::HeadlessFront(std::vector<Command> commands, std::ostream& errors, WavWriter* wav)
    : commands_(std::move(commands)), errors_(errors), wav_(wav) {}

void HeadlessFront::OnFrame(machine::FrontPanel& machine) {
  if (wav_) wav_->CatchUp(machine);
  // Closed at frame 500, the program may still show frame 10,500; frame 10,501 throws. The
  // exception unwinds the program from inside its own frame, and RunScript turns it into the exit
  // code.
  if (closed_ && machine.FrameCount() - closedAtFrame_ > kCloseLimitFrames) {
    errors_ << "zp51-headless: the program did not end after close\n";
    throw machine::MachineHalt{machine::kExitFrameLimit};
  }
  // With waitFrames_ at 2, the next frame lowers it to 1 and returns; the one after lowers it to 0
  // and goes on, so the script resumes two frames after the wait.
  if (waitFrames_ > 0 && --waitFrames_ > 0) return;
  if (idling_) {
    if (!IdleReached(machine)) return;
    idling_ = false;
  }
  RunCommands(machine);
}

std::size_t HeadlessFront::ShownHash(const machine::FrontPanel& machine) {
  // The cached hash holds only as long as the write count moves with whatever DisplayHash reads.
  // hashed_ forces the first calculation, when the counts could already be equal.
  if (!hashed_ || machine.DisplayWrites() != hashedAtWrites_) {
    hash_ = DisplayHash(machine);
    hashed_ = true;
    hashedAtWrites_ = machine.DisplayWrites();
  }
  return hash_;
}

bool HeadlessFront::IdleReached(machine::FrontPanel& machine) {
  const std::size_t hash = ShownHash(machine);
  const bool polled = machine.InputPolls() != lastPolls_;
  // An unchanged picture counts only if the program also polled for input since the last check;
  // otherwise it may still be computing. Any other frame starts the count again, so two good
  // frames in a row are needed.
  stableFrames_ = (polled && hash == lastHash_) ? stableFrames_ + 1 : 0;
  lastPolls_ = machine.InputPolls();
  lastHash_ = hash;
  if (stableFrames_ >= 2) return true;
  // Giving up reports a message but returns true, so the script goes on and ok_ stays as it was.
  if (++idleFrames_ >= kIdleLimitFrames) {
    errors_ << "zp51-headless: idle: the program was still busy after " << kIdleLimitFrames
            << " frames\n";
    return true;
  }
  return false;
}

void HeadlessFront::RunCommands(machine::FrontPanel& machine) {
  while (next_ < commands_.size() && !closed_) {
    // next_ moves on before the command runs, so a wait, idle or close that returns from here is
    // not repeated on the next frame.
    const Command& c = commands_[next_++];
    switch (c.kind) {
      case CommandKind::Move: machine.SetMousePixel(c.a, c.b); break;
      case CommandKind::Press: machine.MouseButtonDown(static_cast<uint16_t>(c.a)); break;
      case CommandKind::Release: machine.MouseButtonUp(static_cast<uint16_t>(c.a)); break;
      case CommandKind::Wheel: machine.TurnMouseWheel(c.a); break;
      case CommandKind::Key:
        // The cursor and page keys are the reader's conveniences.
        if ((c.a & 0xFF) == 0) {
          // The low byte holds the ASCII code: 0x4800 has none and comes here, while 0x1C0D goes
          // to PushKey.
          machine.PushReaderKey(static_cast<uint16_t>(c.a));
        } else {
          machine.PushKey(static_cast<uint16_t>(c.a));
        }
        break;
      case CommandKind::Wait:
        if (c.a > 0) {
          waitFrames_ = static_cast<uint64_t>(c.a);
          return;
        }
        break;
      case CommandKind::Idle:
        idling_ = true;
        idleFrames_ = 0;
        stableFrames_ = 0;
        // Polls and picture are taken now, after the preceding input, so only what happens from
        // here on counts towards idleness.
        lastPolls_ = machine.InputPolls();
        lastHash_ = ShownHash(machine);
        return;
      case CommandKind::Close:
        // What follows runs on the final state once the program has ended.
        closed_ = true;
        closedAtFrame_ = machine.FrameCount();
        machine.RequestClose();
        return;
      default:
        if (!Capture(machine, c)) ok_ = false;
        break;
    }
  }
  // The end of the script closes the window, as `close` does.
  if (!closed_) {
    closed_ = true;
    closedAtFrame_ = machine.FrameCount();
    machine.RequestClose();
  }
}

bool HeadlessFront::Capture(machine::FrontPanel& machine, const Command& c) {
  bool written = false;
  switch (c.kind) {
    case CommandKind::Shot: {
      front::DisplayImage image;
      front::ComposeDisplay(machine, image);
      const front::DisplayImage shot = front::ScaleForCapture(image);
      // An empty std::function tests false, which selects the RGB writer.
      written = shotWriter_ ? shotWriter_(c.path, shot) : front::WritePng(c.path, shot);
      break;
    }
    case CommandKind::Mem:
      written = WriteBytes(c.path, machine.DisplayMemory().data(), machine.DisplayMemory().size());
      break;
    case CommandKind::Dac:
      written = WriteBytes(c.path, machine.Dac().data(), machine.Dac().size());
      break;
    case CommandKind::Text: {
      const std::string text = machine.TextConsole().ToUtf8();
      written = WriteBytes(c.path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
      break;
    }
    // Finish hands over input and wait commands too; true makes them pass without counting as a
    // failure.
    default: return true;
  }
  if (!written) errors_ << "zp51-headless: line " << c.line << ": cannot write " << c.path << "\n";
  return written;
}

void HeadlessFront::Finish(machine::FrontPanel& machine) {
  // Adds the sound for the time between the last frame and the program's end.
  if (wav_) wav_->CatchUp(machine);
  while (next_ < commands_.size()) {
    const Command& c = commands_[next_++];
    if (!Capture(machine, c)) ok_ = false;
  }
}

}  // namespace zp::headless
