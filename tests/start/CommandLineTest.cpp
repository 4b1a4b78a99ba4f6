/*
 * Runs the argument parsers of the reader, the headless machine, zpissue and zpexport inside the
 * test process and compares their error texts and exit codes. Read is a minimal program on top of
 * OptionReader whose table pins down the parsing rules; the next test checks that the real
 * programs follow them with the same wording, and the last covers how an issue folder is refused.
 * The paths under /nonexistent must be absent on the host.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "front/headless/Runner.h"
#include "front/start/IssueFolder.h"
#include "front/start/OptionReader.h"
#include "front/start/ReaderCommandLine.h"
#include "tools/export/Export.h"
#include "tools/zpissue/Commands.h"

namespace zp {
namespace {

// What a small program with a switch, a valued option and positional
// arguments reads from `args`: "q" for the switch, "d=VALUE", each positional
// as is; or "error: MESSAGE".
std::string Read(const std::vector<std::string>& args) {
  front::OptionReader options(args);
  std::string seen, value;
  // Known options are tried first, so whatever still looks like an option at the third test is
  // unknown, and the rest is positional. After a bare -- all three tests must fail, which is how
  // --dir then reads as a plain argument.
  while (options.Next()) {
    if (options.Switch("--quiet")) {
      seen += "q ";
    } else if (options.Valued("--dir", value)) {
      seen += "d=" + value + " ";
    } else if (options.IsOption()) {
      options.RejectUnknown();
    } else {
      seen += options.Argument() + " ";
    }
  }
  // An error replaces everything read before it, so a case yields either the full reading or one
  // message.
  return options.Failed() ? "error: " + options.Error() : seen;
}

// A value starts after the first equals sign, so --dir=x=y gives x=y. A lone - is positional,
// while -- is dropped and makes the rest positional. Nothing after the equals sign counts as a
// missing value.
TEST(OptionReader, ReadsBothValueFormsAndNamesEveryProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string read;
  } cases[] = {
      {{"--dir", "a", "b"}, "d=a b "},
      {{"--dir=a", "b"}, "d=a b "},
      {{"--dir=x=y"}, "d=x=y "},
      {{"--dir", "--quiet"}, "d=--quiet "},  // a value may look like an option
      {{"--quiet", "-", "--", "--dir", "-x"}, "q - --dir -x "},
      {{"--dir"}, "error: --dir needs a value"},
      {{"--dir="}, "error: --dir needs a value"},
      {{"--quiet=1"}, "error: --quiet takes no value"},
      {{"--bogus=3", "--quiet=1"}, "error: unknown option: --bogus"},  // the first problem
      {{"-x"}, "error: unknown option: -x"},
      {{"--dirt", "a"}, "error: unknown option: --dirt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.args), c.read) << c.args.front();
}

TEST(CommandLines, EveryProgramTakesEqualsValuesAndNamesAnUnknownOption) {
  // The reader.
  std::vector<const char*> argv = {"ZP#51.EXE", "--scale=3", "--dir=/issue", "--integer"};
  front::ReaderCommandLine command;
  std::string error;
  ASSERT_TRUE(
      front::ParseReaderCommandLine(static_cast<int>(argv.size()), argv.data(), command, error))
      << error;
  EXPECT_EQ(command.window.scale, 3);
  EXPECT_EQ(command.dir, "/issue");
  EXPECT_TRUE(command.window.integer);
  argv = {"ZP#51.EXE", "--scale=0"};
  // This parser is given the whole argv, program name included, so a count of 2 means one option.
  EXPECT_FALSE(front::ParseReaderCommandLine(2, argv.data(), command, error));
  EXPECT_NE(error.find("--scale"), std::string::npos) << error;
  argv = {"ZP#51.EXE", "--bogus"};
  EXPECT_FALSE(front::ParseReaderCommandLine(2, argv.data(), command, error));
  EXPECT_EQ(error, "unknown option: --bogus");

  // The headless machine.
  bool help = false;
  // Unlike the reader's parser, this one takes its arguments without a program name.
  auto options =
      headless::ParseOptions({"--xms-kb=400", "--adapter=trident", "--dir=d", "s"}, error, help);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->config.xmsFreeKb, 400u);
  EXPECT_EQ(options->config.adapter, machine::Adapter::Trident);
  EXPECT_EQ(options->dir, "d");
  EXPECT_FALSE(headless::ParseOptions({"--xms-kb=x", "s"}, error, help));
  EXPECT_EQ(error, "bad number for --xms-kb: x");
  EXPECT_FALSE(headless::ParseOptions({"--bogus=1", "s"}, error, help));
  EXPECT_EQ(error, "unknown option: --bogus");

  // zpissue, before and after its command, and a bad value.
  const auto zpissue = [](std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = issue::RunCommand(args, "/nonexistent/zpissue", out, err);
    return std::make_pair(code, err.str());
  };
  for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                {"build", "a", "b", "--bogus"},
                                                                {"implode", "--bogus=1", "a", "b"},
                                                                {"list", "--bogus", "a"},
                                                                {"web", "a", "b", "--bogus"}}) {
    const auto [code, err] = zpissue(args);
    EXPECT_EQ(code, 2);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and lets more text follow.
    EXPECT_EQ(err.rfind("zpissue: unknown option: --bogus\n", 0), 0u) << err;
  }
  auto [code, err] = zpissue({"frob"});
  EXPECT_EQ(err.rfind("zpissue: unknown command: frob\n", 0), 0u) << err;
  std::tie(code, err) = zpissue({"implode", "--dict=512", "a", "b"});
  EXPECT_EQ(err.rfind("zpissue: bad value for --dict: '512'", 0), 0u) << err;
  // Counts out of range or not numbers are named with their range.
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"build", "a", "b", "--level=0"}, "zpissue: bad value for --level: '0' (1 to 9)\n"},
           {{"build", "a", "b", "--jobs", "x"}, "zpissue: bad value for --jobs: 'x' (1 to 1024)\n"},
           {{"build", "a", "b", "--jobs=1025"},
            "zpissue: bad value for --jobs: '1025' (1 to 1024)\n"},
           {{"implode", "--level", "10", "a", "b"},
            "zpissue: bad value for --level: '10' (1 to 9)\n"}}) {
    // Levels 0 and 10 lie just outside 1 to 9, and 1025 just above 1024; joined and separate
    // values must be worded alike.
    std::tie(code, err) = zpissue(args);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err.rfind(message, 0), 0u) << err;
  }
  std::tie(code, err) = zpissue({"web", "/nonexistent/issue", "out", "--page=/nonexistent/page"});
  // Exit code 1 instead of 2: the arguments were accepted and the command failed afterwards.
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("no browser edition in /nonexistent/page"), std::string::npos) << err;
  std::tie(code, err) = zpissue({"build", "/nonexistent/src", "out", "--reader=/nonexistent/r"});
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.find("no reader"), std::string::npos) << err;  // the reader named was taken

  // zpexport.
  std::ostringstream exportErr;
  EXPECT_EQ(exporter::RunExport({"--bogus", "a", "b"}, exportErr), 2);
  EXPECT_EQ(exportErr.str().rfind("zpexport: unknown option: --bogus\n", 0), 0u) << exportErr.str();
}

// The refusals go from a path that is absent, to one that is not a folder, to a folder without the
// program. The host must have /etc/hostname as a file and no ZP#51.EXE in its root folder.
TEST(CommandLines, ADirThatIsNotThereIsSaidToBeMissing) {
  std::string error;
  EXPECT_FALSE(
      front::ChooseIssueFolder(std::filesystem::path("/nonexistent/issue"), "/x/ZP#51.EXE", error));
  EXPECT_EQ(error, "the folder /nonexistent/issue does not exist");
  EXPECT_FALSE(
      front::ChooseIssueFolder(std::filesystem::path("/etc/hostname"), "/x/ZP#51.EXE", error));
  EXPECT_EQ(error, "/etc/hostname is not a folder");
  EXPECT_FALSE(front::ChooseIssueFolder(std::filesystem::path("/"), "/x/ZP#51.EXE", error));
  EXPECT_EQ(error, "no ZP#51.EXE in /");
}

}  // namespace
}  // namespace zp
