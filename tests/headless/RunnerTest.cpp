// Scripted runs of small stand-in programs on the headless machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "front/headless/Runner.h"
#include "machine/FrontPanel.h"
#include "tests/common/QuietConfig.h"
#include "tests/common/TempDir.h"

namespace zp::headless {
namespace {

// Each test passes a script and a callable to Run, which plays them with options_ and returns the
// exit code. Changes to options_ (frame limit, WAV, trace) therefore have to come before Run. A
// script that fails to parse marks the test as failed but is still run.
class Runs : public ::testing::Test {
 protected:
  void SetUp() override { options_.config = test::QuietConfig(); }

  int Run(const std::string& script, const Program& program) {
    std::optional<ParseError> error;
    const auto commands = ParseScript(script, error);
    EXPECT_FALSE(error);
    return RunScript(options_, commands, program, errors_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Declared before dir_, whose initializer reads its path.
  test::TempDir temp_;
  std::filesystem::path dir_ = temp_.Path();
  HeadlessOptions options_;
  std::ostringstream errors_;
};

// Polls the mouse until the window closes, as the reader's input loop does,
// and notes the frame of each change of the buttons.
struct Recorder {
  // Frame number and button mask after the change: 1 is left, 2 is right, 0 is released.
  std::vector<std::pair<uint64_t, uint16_t>> changes;
  int operator()(machine::Machine& m) {
    m.MouseReset();
    m.MouseSetXRange(0, 1247);
    m.MouseSetYRange(0, 944);
    uint16_t last = 0;
    while (!m.CloseRequested()) {
      const auto state = m.MouseRead();
      if (state.buttons != last)
        changes.emplace_back(machine::FrontPanel(m).FrameCount(), state.buttons);
      last = state.buttons;
    }
    // An unusual value, so that the test can tell the program's own result from a default exit
    // code.
    return 7;
  }
};

TEST_F(Runs, ClickHoldsTheButtonForTwoFramesAndTheEndOfTheScriptCloses) {
  Recorder recorder;
  // std::ref makes the run fill this recorder rather than a copy of it.
  EXPECT_EQ(Run("wait 3\nclick 100 50\nclick 10 10 right\n", std::ref(recorder)), 7);
  ASSERT_EQ(recorder.changes.size(), 4u);
  // After three waited frames the press shows in frame 4 and the release in frame 6. The second
  // click follows the same rhythm at 8 and 10, so its release is still seen before the window
  // closes.
  EXPECT_EQ(recorder.changes[0], (std::pair<uint64_t, uint16_t>{4, 1}));
  EXPECT_EQ(recorder.changes[1], (std::pair<uint64_t, uint16_t>{6, 0}));
  EXPECT_EQ(recorder.changes[2], (std::pair<uint64_t, uint16_t>{8, 2}));
  EXPECT_EQ(recorder.changes[3], (std::pair<uint64_t, uint16_t>{10, 0}));
}

TEST_F(Runs, KeysReachTheProgramInOrder) {
  const int code = Run("key 4\nkey ENTER\n", [](machine::Machine& m) {
    // The BIOS returns the scan code in the high byte, so only the low byte is the character.
    const int first = m.BiosReadKey() & 0xFF;
    const int second = m.DosReadKey();
    return first == '4' && second == 0x0D ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(Runs, IdleWaitsUntilTheProgramPollsWithNothingChanging) {
  uint64_t drawnUntil = 0;
  const std::string script = "idle\nmem " + Path("m.bin") + "\ndac " + Path("d.bin") + "\nclose\n";
  Run(script, [&](machine::Machine& m) {
    m.BiosSetMode(0x4F02, 0x101);
    for (int frame = 0; frame < 300; ++frame) {  // busy drawing for 300 frames
      m.Window()[frame] = static_cast<uint8_t>(frame + 1);
      // Setting the index again restarts at the red component, so the single data write below hits
      // the red of colour 1 each time.
      m.Out8(0x3C8, 1);
      m.Out8(0x3C9, static_cast<uint8_t>(frame));
      m.AdvanceToNextFrame();
    }
    drawnUntil = machine::FrontPanel(m).FrameCount();
    while (!m.CloseRequested()) m.MouseRead();
    return 0;
  });
  const std::string mem = Read("m.bin");
  ASSERT_EQ(mem.size(), machine::kDisplayMemorySize);
  EXPECT_EQ(static_cast<uint8_t>(mem[299]), 44);  // (299 + 1) mod 256: the drawing was done
  const std::string dac = Read("d.bin");
  ASSERT_EQ(dac.size(), 768u);
  // Entry 1 starts at byte 3, and the DAC keeps six bits: 299 & 0x3F is 43, the value of the last
  // pass.
  EXPECT_EQ(dac[3], 299 & 0x3F);
  EXPECT_GE(drawnUntil, 300u);
  EXPECT_EQ(errors_.str(), "");  // idle ended by itself, not by its limit
}

TEST_F(Runs, CapturesAfterTheProgramEndedStillRun) {
  // The program ends at once, so the wait outlasts it and both captures come after its exit.
  const std::string script = "wait 50\ntext " + Path("t.txt") + "\nshot " + Path("s.png") + "\n";
  const int code = Run(script, [](machine::Machine& m) {
    // The literal is split because "d" is a hex digit and would be taken into the \xA0 escape. The
    // "$" ends the string for DOS and is not printed.
    m.DosPrintString(
        "Hov\xA0 rejtetted el a VGA k\xA0rty\xA0"
        "d?\r\n$");
    // The expected code 1 comes from here, not from the return below.
    m.DosExit(1);
    return 0;
  });
  EXPECT_EQ(code, 1);
  const std::string text = Read("t.txt");
  // The capture is UTF-8: 32 characters, three of them two bytes long, make 35 bytes. Cutting
  // there drops whatever follows on the row.
  EXPECT_EQ(text.substr(0, text.find('\n')).substr(0, 35), "Hová rejtetted el a VGA kártyád?");
  const std::string png = Read("s.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG stores numbers with the high byte first; the width is at byte 16 and the height at byte
  // 20.
  auto be32 = [&](std::size_t at) {
    return static_cast<uint32_t>(
        static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
        static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 640u);  // text mode 3: 80x25 cells of 8x16
  EXPECT_EQ(be32(20), 400u);
}

TEST_F(Runs, ShotsHaveTheSizeOfTheMode) {
  struct Case {
    uint16_t ax, bx;
    uint32_t width, height;
  };
  // Mode 13h has 320x200 pixels, yet its shot is expected at 640x480 like the others.
  const Case cases[] = {{0x0013, 0, 640, 480}, {0x005F, 0x101, 640, 480}, {0x0012, 0, 640, 480}};
  for (const auto& c : cases) {
    const std::string script = "wait 1\nshot " + Path("s.png") + "\n";
    Run(script, [&](machine::Machine& m) {
      m.BiosSetMode(c.ax, c.bx);
      while (!m.CloseRequested()) m.MouseRead();
      return 0;
    });
    const std::string png = Read("s.png");
    ASSERT_GT(png.size(), 24u);
    // The low two bytes of each size are enough here.
    const uint32_t width = static_cast<uint8_t>(png[18]) << 8 | static_cast<uint8_t>(png[19]);
    const uint32_t height = static_cast<uint8_t>(png[22]) << 8 | static_cast<uint8_t>(png[23]);
    EXPECT_EQ(width, c.width) << std::hex << c.ax;
    EXPECT_EQ(height, c.height) << std::hex << c.ax;
  }
}

TEST_F(Runs, FrameBudgetEndsARunThatNeverStops) {
  options_.config.maxFrames = 500;
  const int code = Run("", [](machine::Machine& m) {
    // The loop never looks at CloseRequested, so the run can end only if the machine breaks out of
    // this call.
    for (;;) m.AdvanceToNextFrame();
    return 0;
  });
  EXPECT_EQ(code, machine::kExitFrameLimit);
}

TEST_F(Runs, AProgramThatIgnoresCloseIsStopped) {
  const int code = Run("close\n", [](machine::Machine& m) {
    // Here the loop polls but ignores the close request; the result is the same code as for a
    // spent frame budget.
    for (;;) m.MouseRead();
    return 0;
  });
  EXPECT_EQ(code, machine::kExitFrameLimit);
}

TEST_F(Runs, WavHoldsTheRenderedAudioInVirtualTime) {
  options_.wav = Path("a.wav");
  Run("wait 120\n", [](machine::Machine& m) {
    m.BiosSetMode(0x005F, 0x101);  // 60 Hz
    while (!m.CloseRequested()) m.MouseRead();
    return 0;
  });
  const std::string wav = Read("a.wav");
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // A 44-byte header, then four bytes for each stereo frame of 16-bit samples.
  const std::size_t frames = (wav.size() - 44) / 4;
  // 120 frames at 60 Hz last two seconds, or 96000 samples at 48 kHz; the tolerance of 1600 is two
  // video frames.
  EXPECT_NEAR(static_cast<double>(frames), 96000.0, 1600.0);  // about two seconds
}

TEST_F(Runs, TraceRecordsPortWritesAndServiceCalls) {
  options_.trace = Path("trace.txt");
  Run("", [](machine::Machine& m) {
    m.Out8(0x3C8, 0);
    m.Out16(0x3CE, 0x1009);
    m.VesaSetWindow(0, 0x40);
    m.MouseRead();
    return 0;
  });
  const std::string trace = Read("trace.txt");
  // Each line is searched for on its own, so their order is not checked. The word write has to
  // appear as one outw line, not as two byte writes.
  for (const char* line : {"out 3C8 00\n", "outw 3CE 1009\n", "int10 ax=4F05 bx=0000 dx=0040\n",
                           "int33 ax=0003\n", "frame 1\n"}) {
    EXPECT_NE(trace.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace zp::headless
