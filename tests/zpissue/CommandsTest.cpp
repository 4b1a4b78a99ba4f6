// zpissue's commands: build, web, check, implode, explode and list, and
// how it finds the reader.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "implode/Codes.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/zpissue/ZpissueTest.h"
#include "tools/zpissue/ReaderLocation.h"

namespace zp::test {
namespace {

// Building into the folder whose ZP#51.EXE is the reader given would replace
// the blank reader with an issue.
TEST(Builder, BuildRefusesAReaderThatIsItsOutput) {
  TempDir dir;
  const fs::path issueDir = dir.Path() / "issue";
  const std::vector<uint8_t> reader = FakeReaderImage(777);
  WriteFileBytes(issueDir / "ZP#51.EXE", reader);
  // The link reaches the same file by another path, so comparing the paths as text would not
  // notice the clash.
  fs::create_symlink(issueDir / "ZP#51.EXE", dir.Path() / "reader");
  for (const fs::path& given : {issueDir / "ZP#51.EXE", dir.Path() / "reader"}) {
    std::string err;
    EXPECT_EQ(Command({"build", Fixture().source.Path().string(), issueDir.string(), "--reader",
                       given.string()},
                      nullptr, &err),
              1);
    EXPECT_NE(err.find("the reader would be replaced by the issue"), std::string::npos) << err;
  }
  // The reader must still be intact after both attempts, so the refusal has to come before the
  // output is written.
  EXPECT_EQ(ReadFileBytes(issueDir / "ZP#51.EXE"), reader);
}

TEST(Builder, WebCommandPutsAnIssueBesideThePage) {
  TempDir dir;
  const fs::path reader = dir.Path() / "reader";
  WriteFileBytes(reader, FakeReaderImage(777));
  const fs::path issueDir = dir.Path() / "issue";
  ASSERT_EQ(Command({"build", Fixture().source.Path().string(), issueDir.string(), "--reader",
                     reader.string()}),
            0);
  const fs::path page = dir.Path() / "page";
  fs::create_directories(page / "chiptune3");
  // Each page file holds a single 'x', its ZP#51.EXE too, so it is plain below which files were
  // copied and which came from the issue.
  for (const char* name : {"index.html", "zp51.wasm", "chiptune3/LICENSE", "ZP#51.EXE"}) {
    WriteFileBytes(page / name, std::vector<uint8_t>{'x'});
  }
  const fs::path web = dir.Path() / "web";
  std::string err;
  ASSERT_EQ(
      Command({"web", issueDir.string(), web.string(), "--page", page.string()}, nullptr, &err), 0)
      << err;
  EXPECT_EQ(ReadFileBytes(web / "index.html"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(ReadFileBytes(web / "chiptune3" / "LICENSE"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(ReadFileBytes(web / "tables.bin"), ReadFileBytes(issueDir / "tables.bin"));
  // The page's own ZP#51.EXE is replaced by the issue's, without the program.
  const std::vector<uint8_t> exe = ReadFileBytes(web / "ZP#51.EXE");
  EXPECT_EQ(exe, *ReaderlessImage(ReadFileBytes(issueDir / "ZP#51.EXE")));
  // Just the table block and the archive remain; the size no longer depends on how large the
  // reader was.
  EXPECT_EQ(exe.size(), kTableBlockCapacity + Fixture().built.archive.size());
  // No page, or an issue folder without a reader.
  EXPECT_EQ(
      Command({"web", issueDir.string(), web.string(), "--page", (dir.Path() / "none").string()}),
      1);
  // The page folder has a ZP#51.EXE of one byte and no tables.bin, so it does not pass for an
  // issue. The call after it lacks the output folder, which is wrong usage and exits with 2.
  EXPECT_EQ(Command({"web", page.string(), web.string(), "--page", page.string()}), 1);
  EXPECT_EQ(Command({"web", issueDir.string()}), 2);
}

TEST(Builder, BuildCommandWritesTheProgramAndTables) {
  TempDir dir;
  const fs::path reader = dir.Path() / "reader";
  WriteFileBytes(reader, FakeReaderImage(777));
  const fs::path out = dir.Path() / "out";
  std::string err;
  ASSERT_EQ(Command({"build", Fixture().source.Path().string(), out.string(), "--reader",
                     reader.string()},
                    nullptr, &err),
            0)
      << err;
  const std::vector<uint8_t> exe = ReadFileBytes(out / "ZP#51.EXE");
  const std::vector<uint8_t>& archive = Fixture().built.archive;
  // The archive is appended and the tables go into the block the reader already has, so the size
  // grows by the archive alone.
  ASSERT_EQ(exe.size(), FakeReaderImage(777).size() + archive.size());
  EXPECT_TRUE(std::equal(archive.begin(), archive.end(), exe.end() - archive.size()));
  EXPECT_NE(fs::status(out / "ZP#51.EXE").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(ReadFileBytes(out / "tables.bin"), SerializeTables(T()));
  // The tables are searched for in the finished program, which shows that they were written into
  // it as well as into tables.bin.
  const auto found = FindTablesInImage(exe);
  ASSERT_TRUE(found);
  EXPECT_EQ(SerializeTables(*found), SerializeTables(T()));
  EXPECT_EQ(found->tune1Title, T().tune1Title);

  std::string listing;
  ASSERT_EQ(Command({"list", out.string()}, &listing), 0);
  EXPECT_NE(listing.find("page 1 index  1 article kind   1 \"Tizenkilenc sor"), std::string::npos)
      << listing;
  // Titles are stored in the magazine's one-byte encoding and listed in the encoding of this
  // source, so this checks the way back.
  EXPECT_NE(listing.find("\"Őszi Űrhajó"), std::string::npos);
  EXPECT_NE(listing.find("kind   7 \"Ismeretlen fajta"), std::string::npos);
  // The decoded size listed for the readme must be the size of its source file.
  const std::string readme =
      "decoded " +
      std::to_string(ReadFileBytes(Fixture().source.Path() / "files/readme.txt").size());
  EXPECT_NE(listing.find(readme), std::string::npos);
  EXPECT_NE(listing.find("picture B offset"), std::string::npos);

  // Refusals name the source file and line; a reader without a table block is refused.
  WriteFileBytes(dir.Path() / "src/issue.txt", {'b', 'a', 'd', '\n'});
  EXPECT_EQ(
      Command({"build", (dir.Path() / "src").string(), out.string(), "--reader", reader.string()},
              nullptr, &err),
      1);
  EXPECT_EQ(err.rfind((dir.Path() / "src/issue.txt").string() + ":1: ", 0), 0u) << err;
  // A thousand bytes of 1 have nothing that marks a table block, so there is no place for the
  // tables.
  WriteFileBytes(dir.Path() / "plain", std::vector<uint8_t>(1000, 1));
  EXPECT_EQ(Command({"build", Fixture().source.Path().string(), out.string(), "--reader",
                     (dir.Path() / "plain").string()},
                    nullptr, &err),
            1);
  EXPECT_NE(err.find("no table block"), std::string::npos);
}

TEST(Builder, FindsTheReaderBesideItselfOrInstalledElseNamesTheOption) {
  TempDir dir;
  // The path need not exist: the candidates are worked out from it alone.
  const fs::path self = dir.Path() / "bin" / "zpissue";
  const auto places = issue::ReaderCandidates(self);
  ASSERT_GE(places.size(), 2u);
  EXPECT_EQ(places[0], dir.Path() / "bin" / "zp51-reader");
  // Installed: the prefix's libexec folder, reached from its bin folder.
  EXPECT_EQ(places[1].parent_path().parent_path().parent_path(), dir.Path());
  EXPECT_EQ(places[1].filename(), "zp51-reader");

  std::string err;
  // Just the two places inside the temporary folder are searched, so a reader installed on the
  // machine cannot change the result.
  const std::vector<fs::path> none = {places[0], places[1]};
  EXPECT_FALSE(issue::FindReader(none, err));
  EXPECT_NE(err.find(places[1].string()), std::string::npos) << err;
  EXPECT_NE(err.find("--reader PATH"), std::string::npos) << err;
  // The installed reader is created first and found alone. Once the one beside the program exists
  // too, that one must win.
  fs::create_directories(places[1].parent_path());
  WriteFileBytes(places[1], FakeReaderImage(1));
  EXPECT_EQ(issue::FindReader(none, err), places[1]);
  fs::create_directories(places[0].parent_path());
  WriteFileBytes(places[0], FakeReaderImage(1));
  EXPECT_EQ(issue::FindReader(none, err), places[0]);
}

TEST(Builder, ImplodeAndExplodeCommands) {
  TempDir dir;
  const fs::path in = dir.Path() / "in.txt";
  std::vector<uint8_t> data;
  // The pattern is 14 bytes long, so i % 14 does not reach the string's closing zero.
  for (int i = 0; i < 20000; ++i) data.push_back(static_cast<uint8_t>("Hello, zp51!\r\n"[i % 14]));
  WriteFileBytes(in, data);
  for (const auto& options :
       std::vector<std::vector<std::string>>{{},
                                             {"--ascii"},
                                             {"--dict", "1024"},
                                             {"--ascii", "--dict", "2048"},
                                             {"--level", "1"},
                                             {"--ascii", "--level", "5", "--dict", "1024"}}) {
    std::vector<std::string> args = {"implode"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(in.string());
    args.push_back((dir.Path() / "s.bin").string());
    ASSERT_EQ(Command(args), 0);
    std::vector<uint8_t> stream = ReadFileBytes(dir.Path() / "s.bin");
    // The option sets put --ascii first wherever they use it, so looking at the first option is
    // enough to know the mode byte.
    EXPECT_EQ(stream[0], options.empty() || options[0] != "--ascii" ? 0 : 1);
    stream.insert(stream.end(), {1, 2, 3, 4, 5});  // bytes behind the stream are left alone
    WriteFileBytes(dir.Path() / "s.bin", stream);
    ASSERT_EQ(Command({"explode", (dir.Path() / "s.bin").string(), (dir.Path() / "out").string()}),
              0);
    EXPECT_EQ(ReadFileBytes(dir.Path() / "out"), data);
  }
  EXPECT_EQ(Command({"implode", "--dict", "512", in.string(), "x"}), 2);
  // 0 and 10 lie just outside the range of levels, and the other two are not numbers. Bad options
  // are wrong usage and exit with 2, unlike the damaged input below, which exits with 1.
  for (const char* level : {"0", "10", "x", ""})
    EXPECT_EQ(Command({"implode", "--level", level, in.string(), "x"}), 2) << level;
  std::string err;
  EXPECT_EQ(Command({"explode", in.string(), (dir.Path() / "out").string()}, nullptr, &err), 1);
  EXPECT_EQ(Command({"frobnicate"}), 2);
}

// A valid stream that decodes to `matches` x 518 + 1 zero bytes: one literal,
// then the longest matches at distance 1 (binary literals, 4 KB dictionary).
std::vector<uint8_t> ZeroBomb(std::size_t matches) {
  using namespace implode::codes;
  std::vector<uint8_t> out = {0, 6};
  uint64_t acc = 0;
  unsigned fill = 0;
  // Writes the low `count` bits of `value`, lowest bit first, and passes on full bytes. At most 7
  // bits wait in acc between calls.
  const auto put = [&](unsigned value, unsigned count) {
    acc |= uint64_t{value} << fill;
    fill += count;
    while (fill >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      fill -= 8;
    }
  };
  // A 0 bit announces a literal, and the eight bits after it are the byte itself, here zero.
  put(0, 1);
  put(0, 8);
  for (std::size_t i = 0; i < matches; ++i) {
    put(1, 1);
    // Length symbol 15 takes eight extra bits, which hold the distance from its base to the
    // longest match. The first distance code with six zero bits then means distance 1, so the
    // match repeats the byte before it.
    put(kLengthCodes[15].bits, kLengthCodes[15].length);
    put(kMaxMatch - kLengthBase[15], 8);
    put(kDistanceCodes[0].bits, kDistanceCodes[0].length);
    put(0, 6);
  }
  // The end marker is written like a match with length kEndLength, but no distance follows.
  put(1, 1);
  put(kLengthCodes[15].bits, kLengthCodes[15].length);
  put(kEndLength - kLengthBase[15], 8);
  // Seven zero bits push out a last partial byte; if no bits are waiting, they add nothing to the
  // output.
  put(0, 7);
  return out;
}

// Peak memory growth in MB of `run` in a child process.
long PeakGrowthMb(const std::function<void()>& run) {
  // ru_maxrss is a peak that does not fall again, so each run gets a process of its own, where
  // memory freed by earlier work cannot hide its growth.
  const pid_t child = fork();
  if (child == 0) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    run();
    getrusage(RUSAGE_SELF, &after);
    // An exit status has eight bits, so the growth is capped at 250. The codes above that are left
    // for failures: callers use 253 and 254, and 255 stands for a child that did not exit
    // normally. All of them exceed the limit of 40.
    _exit(static_cast<int>(std::min<long>(250, (after.ru_maxrss - before.ru_maxrss) / 1024)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST(Builder, ExplodeAndListStreamWhatTheyDecode) {
  TempDir dir;
  constexpr std::size_t kMatches = 320000;  // 165 MB decoded from 1 MB
  const std::vector<uint8_t> bomb = ZeroBomb(kMatches);
  WriteFileBytes(dir.Path() / "bomb", bomb);
  // 320000 * 518 + 1 = 165760001 bytes, far more than the 40 MB allowed, so a command that held
  // the whole output in memory would fail the check.
  const std::string decoded = std::to_string(kMatches * 518 + 1);

  // Decoded onto a disk that fills at 8 MB: memory stays flat, the decoding
  // is reported as not written and no part of the output stays behind.
  EXPECT_LT(PeakGrowthMb([&] {
              // The limit is set inside the child, so it does not touch the files that the rest of
              // the test writes.
              const FileSizeLimit full(8 << 20);
              if (Command({"explode", (dir.Path() / "bomb").string(),
                           (dir.Path() / "big").string()}) != 1)
                _exit(254);
            }),
            40);
  // An issue whose one article is the bomb.
  IssueTables tables;
  tables.contents[1].kind = 1;
  tables.contents[1].title.fill('B');
  tables.contents[1].storedLength = static_cast<uint32_t>(bomb.size());
  // The other records store nothing and point to the end of the bomb, which keeps the offsets from
  // falling.
  for (std::size_t i = 2; i < kContentsRecords; ++i) tables.contents[i].offset = bomb.size();
  tables.offsets = {-static_cast<int32_t>(bomb.size() + 8), static_cast<uint32_t>(bomb.size()),
                    static_cast<uint32_t>(bomb.size()),     static_cast<uint32_t>(bomb.size()),
                    static_cast<uint32_t>(bomb.size()),     static_cast<uint32_t>(bomb.size())};
  std::vector<uint8_t> exe = bomb;
  // The eight filler bytes give the pictures and music, which start where the bomb ends, something
  // to point at. They count in archiveStartFromEnd, hence the bomb's size + 8.
  exe.resize(bomb.size() + 8, 0xFF);
  WriteFileBytes(dir.Path() / "issue/ZP#51.EXE", exe);
  WriteFileBytes(dir.Path() / "issue/tables.bin", SerializeTables(tables));
  std::string listing;
  EXPECT_LT(PeakGrowthMb([&] {
              if (Command({"list", (dir.Path() / "issue").string()}, &listing) != 0) _exit(254);
              // The child fills its own copy of listing and the parent's stays empty, so the text
              // has to be checked here and a miss reported by the exit code.
              if (listing.find("decoded " + decoded) == std::string::npos) _exit(253);
            }),
            40);

  // A damaged stream leaves an older output as it was, and no partial file.
  WriteFileBytes(dir.Path() / "out", {'o', 'l', 'd'});
  // The first 5000 bytes decode well but hold no end marker, so the fault shows only after output
  // has been produced.
  WriteFileBytes(dir.Path() / "cut", std::vector<uint8_t>(bomb.begin(), bomb.begin() + 5000));
  std::string err;
  EXPECT_EQ(Command({"explode", (dir.Path() / "cut").string(), (dir.Path() / "out").string()},
                    nullptr, &err),
            1);
  EXPECT_NE(err.find("not a complete compressed stream"), std::string::npos) << err;
  EXPECT_EQ(ReadFileBytes(dir.Path() / "out"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // The four entries are bomb, issue, out and cut. A leftover big or a temporary file would make
  // five.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4);
}

}  // namespace
}  // namespace zp::test
