// Every program's writers against what may stand at an output's name: a link,
// a FIFO, a folder, a full disk (the process's file-size limit), the input
// itself. Each case must end (never wait on a FIFO), leave an older file or the
// link's target whole, and leave no temporary behind. Then a writer killed
// mid-write, and inputs without end or of a huge size for each reading program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ReaderRun.h"
#include "archive/TableBlock.h"
#include "archive/Tables.h"
#include "tests/common/FileSizeLimit.h"
#include "tools/export/Export.h"
#include "tools/zpissue/Commands.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

struct ChildEnd {
  int code = -1;    // exit code; -1 killed by a signal, -2 stopped for running too long
  long peakMb = 0;  // the child's peak resident memory
};

// Runs `body` in a child process (whose exit code it returns), ended after
// `seconds`: a writer that waits on a FIFO shows as -2 instead of hanging.
ChildEnd InChild(const std::function<int()>& body, int seconds = 60) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      end.code = -2;
      end.peakMb = usage.ru_maxrss / 1024;
      return end;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  end.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  end.peakMb = usage.ru_maxrss / 1024;
  return end;
}

// zp51-headless with these arguments, in a child.
int Headless(const std::vector<std::string>& args) {
  const std::string binary = HeadlessTool().string();
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Its messages would only clutter the test's output.
  if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
  execv(binary.c_str(), argv.data());
  return 127;
}

int Zpissue(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  return issue::RunCommand(args, "/nonexistent/zpissue", out, err);
}

int Zpexport(const std::vector<std::string>& args) {
  std::ostringstream err;
  return exporter::RunExport(args, err);
}

// Names in `dir` (and below) a writer keeps while it writes.
std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(".part") || name.ends_with(".scratch") ||
        name.find(".partial") != std::string::npos || name == ".reader")
      found.push_back(it->path().string());
    if (it->is_symlink(ec)) it.disable_recursion_pending();
  }
  return found;
}

class WriterFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (HeadlessTool().empty() || !fs::exists(HeadlessTool()))
      GTEST_SKIP() << "zp51-headless is not built";
    // The issue as a built one is: the tables in the program's block, the archive behind.
    std::vector<uint8_t> image(EmbeddedTableBlock().begin(), EmbeddedTableBlock().end());
    ASSERT_TRUE(PatchTablesInImage(image, issue.rig.tables));
    image.insert(image.end(), issue.rig.archive.begin(), issue.rig.archive.end());
    WriteBytes(issue.Dir() / "ZP#51.EXE", image);
    issue.WriteConfig();
    work = issue.Dir() / "work";
    fs::create_directory(work);
    std::vector<uint8_t> input(20000);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>((i * 7919) >> 5);
    WriteBytes(work / "input.bin", input);
    ASSERT_EQ(Zpissue({"implode", (work / "input.bin").string(), (work / "stream.imp").string()}),
              0);
    // A page folder as the build makes it, in small.
    page = work / "page";
    fs::create_directories(page / "chiptune3");
    for (const char* name : {"index.html", "zp51.wasm", "zp51-page.js", "chiptune3/worklet.js"})
      WriteBytes(page / name, std::vector<uint8_t>(1000, 'p'));
    WriteBytes(work / "script.txt", {'c', 'l', 'o', 's', 'e', '\n'});
  }

  SmallIssue issue;
  fs::path work, page;
};

struct Writer {
  const char* name;
  std::string target;  // the output name the faults are planted at, under OUT
  // Runs the writer with its output folder OUT.
  std::function<int(const fs::path& out)> run;
  // Makes what the run reads, before it (a headless script).
  std::function<void(const fs::path& out)> prepare = nullptr;
};

TEST_F(WriterFaults, NoWriterGoesThroughWhatStandsAtItsNameOrLeavesAPartBehind) {
  const fs::path dir = issue.Dir();
  // A script for a run whose output folder is OUT, beside that folder; made
  // before the run, whose disk may be full.
  const auto scriptPath = [](const fs::path& out) { return out.string() + "-script.txt"; };
  using Args = std::function<std::vector<std::string>(const fs::path&)>;
  using Lines = std::function<std::string(const fs::path&)>;
  const auto headless = [&](const char* name, const char* target, Args args, Lines lines) {
    return Writer{name, target,
                  [=, &dir](const fs::path& out) {
                    std::vector<std::string> all = {"--quiet", "--dir", dir.string()};
                    for (const std::string& a : args(out)) all.push_back(a);
                    all.push_back(scriptPath(out));
                    return Headless(all);
                  },
                  [=](const fs::path& out) {
                    const std::string text = lines(out) + "close\n";
                    WriteBytes(scriptPath(out), std::vector<uint8_t>(text.begin(), text.end()));
                  }};
  };
  const std::vector<Writer> writers = {
      {"implode", "z.imp",
       [&](const fs::path& out) {
         return Zpissue({"implode", (work / "input.bin").string(), (out / "z.imp").string()});
       }},
      {"explode", "z.bin",
       [&](const fs::path& out) {
         return Zpissue({"explode", (work / "stream.imp").string(), (out / "z.bin").string()});
       }},
      {"zpissue web: a page file", "index.html",
       [&](const fs::path& out) {
         return Zpissue({"web", dir.string(), out.string(), "--page", page.string()});
       }},
      {"zpissue web: a page folder", "chiptune3",
       [&](const fs::path& out) {
         return Zpissue({"web", dir.string(), out.string(), "--page", page.string()});
       }},
      {"zpissue web: the issue", "ZP#51.EXE",
       [&](const fs::path& out) {
         return Zpissue({"web", dir.string(), out.string(), "--page", page.string()});
       }},
      {"zpexport: the index", "index.html",
       [&](const fs::path& out) {
         return Zpexport({dir.string(), out.string()});
       }},
      {"zpexport: a text folder", "texts",
       [&](const fs::path& out) {
         return Zpexport({dir.string(), out.string()});
       }},
      {"zpexport --source: the list", "issue.txt",
       [&](const fs::path& out) {
         return Zpexport({"--source", dir.string(), out.string()});
       }},
      headless(
          "zp51-headless --trace", "trace.txt",
          [](const fs::path& out) -> std::vector<std::string> {
            return {"--trace", (out / "trace.txt").string()};
          },
          [](const fs::path&) { return std::string(); }),
      headless(
          "zp51-headless --wav", "music.wav",
          [](const fs::path& out) -> std::vector<std::string> {
            return {"--wav", (out / "music.wav").string()};
          },
          [](const fs::path&) { return std::string("idle\n"); }),
      headless(
          "zp51-headless shot", "screen.png",
          [](const fs::path&) { return std::vector<std::string>{}; },
          [](const fs::path& out) { return "idle\nshot " + (out / "screen.png").string() + "\n"; }),
      headless(
          "zp51-headless text", "screen.txt",
          [](const fs::path&) { return std::vector<std::string>{}; },
          [](const fs::path& out) { return "idle\ntext " + (out / "screen.txt").string() + "\n"; }),
  };
  enum class Fault { None, Link, Fifo, Folder, FullDisk };
  const std::vector<std::uint8_t> older{'o', 'l', 'd', 'e', 'r'};
  int n = 0, cases = 0;
  for (const Writer& w : writers) {
    for (Fault fault : {Fault::None, Fault::Link, Fault::Fifo, Fault::Folder, Fault::FullDisk}) {
      const bool folderTarget = std::string(w.target).find('.') == std::string::npos;
      // A folder the writer makes is only at fault when it is a link.
      if (folderTarget && fault != Fault::None && fault != Fault::Link) continue;
      SCOPED_TRACE(std::string(w.name) + ", fault " + std::to_string(static_cast<int>(fault)));
      ++cases;
      const fs::path out = work / ("out" + std::to_string(++n));
      fs::create_directory(out);
      const fs::path target = out / w.target;
      const fs::path victim = work / ("victim" + std::to_string(n));
      switch (fault) {
        case Fault::None: break;
        case Fault::Link:
          if (folderTarget) {
            fs::create_directory(victim);
          } else {
            WriteBytes(victim, older);
          }
          fs::create_symlink(victim, target);
          break;
        case Fault::Fifo: ASSERT_EQ(mkfifo(target.c_str(), 0600), 0); break;
        case Fault::Folder:
          fs::create_directory(target);
          WriteBytes(target / "kept", older);
          break;
        case Fault::FullDisk: WriteBytes(target, older); break;
      }
      if (w.prepare) w.prepare(out);  // here, before the child fills the disk
      const ChildEnd end = InChild([&] {
        if (fault != Fault::FullDisk) return w.run(out);
        const FileSizeLimit full(64);  // no new file of the writer fits
        return w.run(out);
      });
      ASSERT_NE(end.code, -2) << "still running: it waits on what stands at its output";
      EXPECT_NE(end.code, -1);
      switch (fault) {
        case Fault::None:
          // The small issue's background is no IFF picture, which the source
          // export reports as a source it cannot make exact.
          EXPECT_EQ(end.code, std::string(w.name).starts_with("zpexport --source") ? 1 : 0);
          EXPECT_TRUE(folderTarget ? fs::is_directory(target) : fs::is_regular_file(target));
          break;
        case Fault::Link:
          EXPECT_NE(end.code, 0);
          EXPECT_TRUE(fs::is_symlink(target));
          if (folderTarget) {
            EXPECT_TRUE(fs::is_empty(victim)) << "files went through a linked folder";
          } else {
            EXPECT_EQ(ReadBytes(victim), older) << "written through the link";
          }
          break;
        case Fault::Fifo:
          EXPECT_NE(end.code, 0);
          EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::fifo);
          break;
        case Fault::Folder:
          EXPECT_NE(end.code, 0);
          EXPECT_EQ(ReadBytes(target / "kept"), older);
          break;
        case Fault::FullDisk:
          EXPECT_NE(end.code, 0);
          EXPECT_EQ(ReadBytes(target), older) << "the older file is not whole";
          break;
      }
      EXPECT_EQ(Temporaries(out), std::vector<std::string>{});
    }
  }
  EXPECT_EQ(cases, 54);
}

// An output that is the input would replace what it is made from.
TEST_F(WriterFaults, AnOutputThatIsItsInputIsRefused) {
  const std::vector<uint8_t> input = ReadBytes(work / "input.bin"),
                             stream = ReadBytes(work / "stream.imp");
  const std::vector<uint8_t> exe = ReadBytes(issue.Dir() / "ZP#51.EXE");
  fs::create_symlink(work / "input.bin", work / "same-input");
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"implode", {"implode", (work / "input.bin").string(), (work / "input.bin").string()}},
      {"implode through a link",
       {"implode", (work / "same-input").string(), (work / "input.bin").string()}},
      {"explode", {"explode", (work / "stream.imp").string(), (work / "stream.imp").string()}},
      {"web into the issue's folder",
       {"web", issue.Dir().string(), issue.Dir().string(), "--page", page.string()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(InChild([&] { return Zpissue(c.args); }).code, 0);
  }
  const std::string dir = issue.Dir().string(), script = (work / "script.txt").string();
  fs::create_hard_link(issue.Dir() / "ZP#51.EXE", work / "same-exe");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--quiet", "--dir", dir, "--trace", dir + "/ZP#51.EXE", script},
           {"--quiet", "--dir", dir, "--wav", script, script},
           {"--quiet", "--program", dir + "/ZP#51.EXE", "--trace", (work / "same-exe").string(),
            script}}) {
    SCOPED_TRACE(args[3] + " " + args[4]);
    EXPECT_EQ(InChild([&] { return Headless(args); }).code, 2);
  }
  EXPECT_EQ(ReadBytes(work / "script.txt"), (std::vector<uint8_t>{'c', 'l', 'o', 's', 'e', '\n'}));
  EXPECT_EQ(ReadBytes(work / "input.bin"), input);
  EXPECT_EQ(ReadBytes(work / "stream.imp"), stream);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP#51.EXE"), exe);
  EXPECT_EQ(Temporaries(issue.Dir()), std::vector<std::string>{});
}

// A writer killed while it writes leaves only its hidden temporary, never a
// part under the final name; the next run that writes there removes it.
TEST_F(WriterFaults, AKilledWriterLeavesTheOlderFileAndTheNextRunCleansUp) {
  const fs::path trace = work / "trace.txt";
  const std::vector<uint8_t> older{'o', 'l', 'd'};
  WriteBytes(trace, older);
  WriteBytes(work / "long.txt",
             std::vector<uint8_t>{'w', 'a', 'i', 't', ' ', '9', '9', '9', '9', '9', '9', '\n'});
  const std::vector<std::string> args = {"--quiet", "--dir",        issue.Dir().string(),
                                         "--trace", trace.string(), (work / "long.txt").string()};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(Headless(args));
  // Killed once its temporary holds part of the trace.
  bool writing = false;
  for (int i = 0; i < 20000 && !writing; ++i) {
    for (const auto& entry : fs::directory_iterator(work))
      if (entry.path().filename().string().ends_with(".part") && entry.file_size() > 0)
        writing = true;
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(writing);
  EXPECT_EQ(ReadBytes(trace), older);
  ASSERT_EQ(Temporaries(work).size(), 1u);

  // The next run writes there and takes the dead run's temporary away.
  const ChildEnd next = InChild([&] {
    return Headless({"--quiet", "--dir", issue.Dir().string(), "--trace", trace.string(),
                     (work / "script.txt").string()});
  });
  EXPECT_EQ(next.code, 0);
  EXPECT_NE(ReadBytes(trace), older);
  EXPECT_EQ(Temporaries(work), std::vector<std::string>{});
}

// Inputs without end, or huge and sparse, end every reading program with a
// message and little memory.
TEST_F(WriterFaults, EndlessAndHugeInputsEndWithAMessageAndBoundedMemory) {
  const fs::path huge = work / "huge";
  fs::create_directory(huge);
  {
    const std::vector<uint8_t> exe = ReadBytes(issue.Dir() / "ZP#51.EXE");
    WriteBytes(huge / "ZP#51.EXE", exe);
    fs::resize_file(huge / "ZP#51.EXE",
                    uintmax_t{3} << 30);  // a 3 GB file of holes behind the issue
  }
  WriteBytes(huge / "tables.bin", SerializeTables(issue.rig.tables));
  const fs::path fifo = work / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path out = work / "out";
  const std::string script = (work / "script.txt").string();
  const struct {
    const char* name;
    std::function<int()> run;
  } cases[] = {
      {"zp51-headless --program /dev/zero",
       [&] {
         return Headless({"--program", "/dev/zero", script});
       }},
      {"zp51-headless --program FIFO",
       [&] {
         return Headless({"--program", fifo.string(), script});
       }},
      {"zp51-headless, a huge issue",
       [&] {
         return Headless({"--dir", huge.string(), script});
       }},
      {"zp51-headless, script /dev/zero",
       [&] {
         return Headless({"--dir", issue.Dir().string(), "/dev/zero"});
       }},
      {"zp51-headless, script FIFO",
       [&] {
         return Headless({"--dir", issue.Dir().string(), fifo.string()});
       }},
      {"zpexport, a huge issue",
       [&] {
         return Zpexport({huge.string(), out.string()});
       }},
      {"zpexport --source, a huge issue",
       [&] {
         return Zpexport({"--source", huge.string(), out.string()});
       }},
      {"zpissue web, a huge issue",
       [&] {
         return Zpissue({"web", huge.string(), out.string(), "--page", page.string()});
       }},
      {"zpissue list, a huge issue",
       [&] {
         return Zpissue({"list", huge.string()});
       }},
      {"implode from /dev/zero",
       [&] {
         return Zpissue({"implode", "/dev/zero", (out / "z").string()});
       }},
      {"implode from a FIFO",
       [&] {
         return Zpissue({"implode", fifo.string(), (out / "z").string()});
       }},
      {"implode into a FIFO",
       [&] {
         return Zpissue({"implode", (work / "input.bin").string(), fifo.string()});
       }},
      {"explode from /dev/zero",
       [&] {
         return Zpissue({"explode", "/dev/zero", (out / "z").string()});
       }},
      {"explode from a FIFO",
       [&] {
         return Zpissue({"explode", fifo.string(), (out / "z").string()});
       }},
      {"explode into a FIFO",
       [&] {
         return Zpissue({"explode", (work / "stream.imp").string(), fifo.string()});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildEnd end = InChild(c.run, 30);
    EXPECT_NE(end.code, -2) << "still running";
    EXPECT_GT(end.code, 0);
    EXPECT_LT(end.peakMb, 300);
  }
}

}  // namespace
}  // namespace zp::test
