// Options of zp51-headless and one scripted run.
#include "front/headless/Runner.h"

#include <charconv>
#include <ostream>

#include "front/headless/HeadlessFront.h"
#include "front/headless/Wav.h"
#include "machine/WholeFile.h"

namespace zp::headless {
namespace {

std::optional<uint64_t> Unsigned(const std::string& text, uint64_t max) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

}  // namespace

const char* Usage() {
  return "usage: zp51-headless [options] SCRIPT\n"
         "Runs the reader on the virtual machine, driven by SCRIPT, in the issue's folder:\n"
         "--dir DIR, else the current folder when it holds ZP#51.EXE, else this program's.\n"
         "  --dir DIR           the folder that holds the issue's ZP#51.EXE\n"
         "  --program FILE      the reader executable whose tables are used (ZP#51.EXE in\n"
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

std::optional<HeadlessOptions> ParseOptions(const std::vector<std::string>& args,
                                            std::string& error, bool& help) {
  HeadlessOptions options;
  help = false;
  bool blockGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    auto number = [&](uint64_t max) -> std::optional<uint64_t> {
      const std::string* text = value();
      if (!text) return std::nullopt;
      auto n = Unsigned(*text, max);
      if (!n) error = "bad number for " + arg + ": " + *text;
      return n;
    };
    if (arg == "--help" || arg == "-h") {
      help = true;
      return std::nullopt;
    } else if (arg == "--version") {
      options.version = true;
      return options;
    } else if (arg == "--program" || arg == "--trace" || arg == "--wav" || arg == "--dir") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (arg == "--dir") {
        options.dir = *text;
      } else {
        (arg == "--program" ? options.program : arg == "--trace" ? options.trace : options.wav) = *text;
        options.programGiven = options.programGiven || arg == "--program";
      }
    } else if (arg == "--xms-kb" || arg == "--xms-block-kb") {
      auto n = number(65535);
      if (!n) return std::nullopt;
      if (arg == "--xms-kb") {
        options.config.xmsFreeKb = static_cast<uint32_t>(*n);
      } else {
        options.config.xmsLargestKb = static_cast<uint32_t>(*n);
        blockGiven = true;
      }
    } else if (arg == "--max-frames") {
      auto n = number(UINT64_MAX);
      if (!n) return std::nullopt;
      options.config.maxFrames = *n;
    } else if (arg == "--disk-free") {
      auto n = number(UINT64_MAX);
      if (!n) return std::nullopt;
      options.config.diskFreeBytes = *n;
    } else if (arg == "--adapter") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      auto adapter = machine::AdapterFromName(*text);
      if (!adapter) {
        error = "unknown adapter: " + *text;
        return std::nullopt;
      }
      options.config.adapter = *adapter;
    } else if (arg == "--no-xms") {
      options.config.hasXms = false;
    } else if (arg == "--no-mouse") {
      options.config.hasMouse = false;
    } else if (arg == "--no-vga") {
      options.config.hasVga = false;
    } else if (arg == "--no-sound") {
      options.config.hasSound = false;
    } else if (arg == "--quiet") {
      options.config.echoStdout = false;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      error = "unknown option: " + arg;
      return std::nullopt;
    } else if (options.script.empty()) {
      options.script = arg;
    } else {
      error = "more than one script";
      return std::nullopt;
    }
  }
  if (options.script.empty()) {
    error = "no script given";
    return std::nullopt;
  }
  if (!blockGiven) options.config.xmsLargestKb = options.config.xmsFreeKb;
  return options;
}

int RunScript(const HeadlessOptions& options, const std::vector<Command>& script,
              const Program& program, std::ostream& errors,
              std::unique_ptr<machine::ModulePlayer> player) {
  machine::MachineConfig config = options.config;
  config.directory = options.directory;
  machine::Machine machine(config);
  if (player) machine.SetPlayer(std::move(player));

  // The trace takes its name when the run is over and all of it is stored.
  machine::FileBesideName traceFile;
  machine::BesideNameBuffer traceBuffer(traceFile);
  std::ostream trace(&traceBuffer);
  if (!options.trace.empty()) {
    if (!traceFile.Create(options.trace)) {
      errors << "zp51-headless: cannot write " << options.trace.string() << "\n";
      return 3;
    }
    machine.SetTrace([&trace](std::string_view line) { trace << line << '\n'; });
  }
  WavWriter wav;
  if (!options.wav.empty() && !wav.Open(options.wav)) {
    errors << "zp51-headless: cannot write " << options.wav.string() << "\n";
    return 3;
  }
  HeadlessFront front(script, errors, options.wav.empty() ? nullptr : &wav);
  machine.SetFront(&front);

  int code = 0;
  try {
    code = program(machine);
  } catch (const machine::ProgramExit& exit) {
    code = exit.code;
  } catch (const machine::MachineHalt& halt) {
    code = halt.code;
  }
  if (code == machine::kExitFrameLimit && config.maxFrames != 0 &&
      machine.FrameCount() > config.maxFrames) {
    errors << "zp51-headless: stopped after " << config.maxFrames << " frames\n";
  }
  machine.SetFront(nullptr);
  front.Finish(machine);
  machine.SetTrace(nullptr);
  bool ok = front.Ok();
  if (!options.wav.empty()) ok = wav.Close() && ok;
  if (traceFile.IsOpen()) ok = trace.flush() && traceFile.Commit() && ok;
  if (!ok && code == 0) code = 3;
  return code;
}

}  // namespace zp::headless
