// Options of zp51-headless and one scripted run.
#include "front/headless/Runner.h"

#include <charconv>
#include <ostream>

#include "front/headless/HeadlessFront.h"
#include "front/headless/Wav.h"
#include "front/start/OptionReader.h"
#include "machine/FrontPanel.h"
#include "machine/WholeFile.h"

namespace zp::headless {
namespace {

// Turns the command line into HeadlessOptions and performs one run with them. ParseOptions walks
// the arguments through an OptionReader and gives a result only when a script is named, except for
// --version. RunScript builds the machine and its panel, attaches player, trace, WAV and
// HeadlessFront, and turns the program's end, returned or thrown, into an exit code. The remaining
// captures run after that, and only then are the WAV and trace files completed.
std::optional<uint64_t> Unsigned(const std::string& text, uint64_t max) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: \"12k\" stops at the k and is refused, as are an empty text,
  // a minus sign and a value too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

}  // namespace

// The defaults in brackets are plain text and are not read from the configuration, so a changed
// default has to be changed here as well.
std::string Usage() {
  const std::string program = kProgramFileName;
  return "usage: zp51-headless [options] SCRIPT\n"
         "Runs the reader on the virtual machine, driven by SCRIPT, in the issue's folder:\n"
         "--dir DIR, else the current folder when it holds " +
         program +
         ", else this program's.\n"
         "  --dir DIR           the folder that holds the issue's " +
         program +
         "\n"
         "  --program FILE      the reader executable whose tables are used (" +
         program +
         " in\n"
         "                      the issue's folder); the program runs in the current folder\n"
         "  --xms-kb N          free extended memory in KB (16384)\n"
         "  --xms-block-kb N    largest free extended memory block in KB (all of it)\n"
         "  --no-xms            no XMS driver\n"
         "  --no-mouse          no mouse driver\n"
         "  --no-vga            the BIOS reports no VGA\n"
         "  --no-sound          no sound device\n"
         "  --adapter NAME      vesa, trident, paradise, ahead, et4000, et3000, realtek,\n"
         "                      none, vesa-nowindow (vesa)\n"
         "  --trace FILE        write a line for every port write and service call\n"
         "  --wav FILE          write the music as a 48 kHz stereo WAV file\n"
         "  --max-frames N      stop after N display frames with exit code 124\n"
         "  --disk-free BYTES   room on the disk for the files the program writes\n"
         "  --quiet             do not echo the program's text output to stdout\n"
         "  -h, --help          show this help\n"
         "  --version           show the version\n";
}

// `error` is written only on failure, and `help` tells a request for help from a mistake, as both
// return nullopt. Options may come before or after the script name.
std::optional<HeadlessOptions> ParseOptions(const std::vector<std::string>& args,
                                            std::string& error, bool& help) {
  HeadlessOptions options;
  help = false;
  bool blockGiven = false;
  front::OptionReader reader(args);
  std::string text;
  // The value just read as a number up to `max`; a bad one is refused by name.
  auto number = [&](std::string_view name, uint64_t max) -> std::optional<uint64_t> {
    auto n = Unsigned(text, max);
    // If the reader has already failed, its own message is kept instead of a complaint about the
    // number.
    if (!n && !reader.Failed()) reader.Fail("bad number for " + std::string(name) + ": " + text);
    return n;
  };
  while (reader.Next()) {
    if (reader.Switch("--help") || reader.Switch("-h")) {
      // An error already noted by the reader wins over the help text; leaving the loop reports it.
      if (reader.Failed()) break;
      help = true;
      // Returns at once, so arguments after --help are not looked at.
      return std::nullopt;
    } else if (reader.Switch("--version")) {
      if (reader.Failed()) break;
      options.version = true;
      // Skips the check for a script name at the end, so callers must test `version` before they
      // use `script`.
      return options;
    } else if (reader.Valued("--dir", text)) {
      options.dir = text;
    } else if (reader.Valued("--program", text)) {
      options.program = text;
      options.programGiven = true;
    } else if (reader.Valued("--trace", text)) {
      options.trace = text;
    } else if (reader.Valued("--wav", text)) {
      options.wav = text;
    } else if (reader.Valued("--xms-kb", text)) {
      if (auto n = number("--xms-kb", 65535)) options.config.xmsFreeKb = static_cast<uint32_t>(*n);
    } else if (reader.Valued("--xms-block-kb", text)) {
      if (auto n = number("--xms-block-kb", 65535))
        options.config.xmsLargestKb = static_cast<uint32_t>(*n);
      blockGiven = true;
    } else if (reader.Valued("--max-frames", text)) {
      if (auto n = number("--max-frames", UINT64_MAX)) options.config.maxFrames = *n;
    } else if (reader.Valued("--disk-free", text)) {
      if (auto n = number("--disk-free", UINT64_MAX)) options.config.diskFreeBytes = *n;
    } else if (reader.Valued("--adapter", text)) {
      if (auto adapter = machine::AdapterFromName(text)) {
        options.config.adapter = *adapter;
      } else {
        reader.Fail("unknown adapter: " + text);
      }
    } else if (reader.Switch("--no-xms")) {
      options.config.hasXms = false;
    } else if (reader.Switch("--no-mouse")) {
      options.config.hasMouse = false;
    } else if (reader.Switch("--no-vga")) {
      options.config.hasVga = false;
    } else if (reader.Switch("--no-sound")) {
      options.config.hasSound = false;
    } else if (reader.Switch("--quiet")) {
      options.config.echoStdout = false;
    } else if (reader.IsOption()) {
      // Must stand before the branch for the script name, or a mistyped option would be taken as
      // the script.
      reader.RejectUnknown();
    } else if (options.script.empty()) {
      options.script = reader.Argument();
    } else {
      reader.Fail("more than one script");
    }
  }
  if (reader.Failed()) {
    error = reader.Error();
    return std::nullopt;
  }
  if (options.script.empty()) {
    error = "no script given";
    return std::nullopt;
  }
  // Done after the loop so that the order of the options does not matter: --xms-kb 8192 alone also
  // gives a largest block of 8192, while an explicit --xms-block-kb stays as given.
  if (!blockGiven) options.config.xmsLargestKb = options.config.xmsFreeKb;
  return options;
}

int RunScript(const HeadlessOptions& options, const std::vector<Command>& script,
              const Program& program, std::ostream& errors,
              std::unique_ptr<machine::ModulePlayer> player) {
  machine::MachineConfig config = options.config;
  // The run's folder comes from options.directory; whatever the configuration itself held there is
  // replaced.
  config.directory = options.directory;
  machine::Machine machine(config);
  machine::FrontPanel panel(machine);
  if (player) panel.SetPlayer(std::move(player));

  // The trace takes its name when the run is over and all of it is stored.
  machine::FileBesideName traceFile;
  machine::BesideNameBuffer traceBuffer(traceFile);
  std::ostream trace(&traceBuffer);
  if (!options.trace.empty()) {
    // Outputs are opened before the program starts, so a name that cannot be written ends the run
    // early with 3.
    if (!traceFile.Create(options.trace)) {
      errors << "zp51-headless: cannot write " << options.trace.string() << "\n";
      return 3;
    }
    // The hook refers to the local stream, so it has to be removed before this function returns.
    panel.SetTrace([&trace](std::string_view line) { trace << line << '\n'; });
  }
  WavWriter wav;
  if (!options.wav.empty() && !wav.Open(options.wav)) {
    errors << "zp51-headless: cannot write " << options.wav.string() << "\n";
    return 3;
  }
  // Without a WAV file the front gets a null pointer and renders no audio.
  HeadlessFront front(script, errors, options.wav.empty() ? nullptr : &wav);
  panel.SetFront(&front);

  int code = 0;
  // A program may return its code, throw ProgramExit, or be stopped by MachineHalt, which
  // HeadlessFront also throws when the program does not end after a close. Other exceptions pass
  // through to the caller.
  try {
    code = program(machine);
  } catch (const machine::ProgramExit& exit) {
    code = exit.code;
  } catch (const machine::MachineHalt& halt) {
    code = halt.code;
  }
  // What follows on the terminal (a message, the shell's prompt) starts on a
  // line of its own.
  panel.TextConsole().EndSinkLine();
  // The close limit ends with the same code but prints its own message. The frame count tells them
  // apart: with a budget of 100, this message needs a count of at least 101.
  if (code == machine::kExitFrameLimit && config.maxFrames != 0 &&
      panel.FrameCount() > config.maxFrames) {
    errors << "zp51-headless: stopped after " << config.maxFrames << " frames\n";
  }
  // Detached first, so that nothing done during Finish can lead back into OnFrame.
  panel.SetFront(nullptr);
  front.Finish(panel);
  panel.SetTrace(nullptr);
  bool ok = front.Ok();
  // Close stands before `ok` in the expression so that it runs even after a failed capture; the
  // other order would skip it.
  if (!options.wav.empty()) ok = wav.Close() && ok;
  // The flush moves buffered lines into the file before Commit gives it its name. As above, `ok`
  // comes last so an earlier failure does not cost the trace.
  if (traceFile.IsOpen()) ok = trace.flush() && traceFile.Commit() && ok;
  // A code other than 0 from the program is kept; a failed output shows as 3 only when the program
  // itself succeeded.
  if (!ok && code == 0) code = 3;
  return code;
}

}  // namespace zp::headless
