// What the runner takes in and gives back about a script it cannot use: a file read whole
// only up to its size limit (plain files, devices that never end, pipes), and the words of
// the script and its file's name shown in messages escaped and cut, so that no byte of
// either reaches the terminal as it stands. And what even the longest script may cost: its
// memory a few times its size, its snapshots bounded, its input read as the run goes and
// handed to the game as a whole timeline's would be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "platform/recording/Quoting.h"
#include "platform/recording/ScriptFile.h"
#include "platform/recording/ScriptReader.h"
#include "programs/InProcessRun.h"
#include "tools/runner/CommandLine.h"
#include "tools/runner/PngSnapshot.h"
#include "tools/runner/ScriptRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace std::string_view_literals;

class ScriptFileTest : public testing::Test {
 protected:
  ScriptFileTest() {
    std::string pattern = (fs::temp_directory_path() / "paletki-script-file-XXXXXX").string();
    directory = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~ScriptFileTest() override {
    if (!directory.empty()) fs::remove_all(directory);
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path file = directory / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

  static std::string Problem(const std::variant<std::string, platform::recording::ScriptFileProblem>& read) {
    const auto* problem = std::get_if<platform::recording::ScriptFileProblem>(&read);
    return problem ? problem->message
                   : "(read " + std::to_string(std::get<std::string>(read).size()) + " bytes)";
  }

  fs::path directory;
};

TEST_F(ScriptFileTest, AFileUpToTheLimitIsReadWholeAndOneByteMoreIsRefused) {
  ASSERT_FALSE(directory.empty());
  const std::string exactly(1000, 'x');
  const auto read = platform::recording::ReadScriptFile(Write("full.script", exactly), 1000);
  ASSERT_TRUE(std::holds_alternative<std::string>(read)) << Problem(read);
  EXPECT_EQ(std::get<std::string>(read), exactly);
  EXPECT_EQ(Problem(platform::recording::ReadScriptFile(Write("over.script", exactly + "\n"), 1000)),
            "it is larger than 1000 bytes, far more than any script");
}

// Neither a device without an end nor a pipe tells its size beforehand.
TEST_F(ScriptFileTest, EndlessInputStopsAtTheLimit) {
  EXPECT_EQ(Problem(platform::recording::ReadScriptFile("/dev/zero")),
            "it is larger than 64 MiB, far more than any script");
  EXPECT_EQ(Problem(platform::recording::ReadScriptFile("/dev/zero", 100000)),
            "it is larger than 100000 bytes, far more than any script");

  ASSERT_FALSE(directory.empty());
  const fs::path fifo = directory / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The writer stops by itself once the reader has gone (it is killed by SIGPIPE).
  const std::string writer = "yes 'press 0 Space' > '" + fifo.string() + "' 2>/dev/null &";
  ASSERT_EQ(std::system(writer.c_str()), 0);
  EXPECT_EQ(Problem(platform::recording::ReadScriptFile(fifo.string(), 1u << 20)),
            "it is larger than 1 MiB, far more than any script");
  // Had the read not opened the pipe, this lets the writer's open go through and end.
  const int unblock = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  if (unblock >= 0) close(unblock);
}

TEST_F(ScriptFileTest, TheLimitLeavesRoomForLongReplays) {
  // A replay of a virtual day of random play is about 3 MB.
  EXPECT_GE(platform::recording::MostScriptBytes, 64u << 20);
  ASSERT_FALSE(directory.empty());
  const std::string longScript(8u << 20, '\n');
  const auto read = platform::recording::ReadScriptFile(Write("long.script", longScript));
  EXPECT_TRUE(std::holds_alternative<std::string>(read)) << Problem(read);
}

TEST_F(ScriptFileTest, CommandLineRefusesAnEndlessScriptAndRunsNothing) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runner::RunCommandLine({"/dev/zero"}, out, err), runner::UsageExitCode);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "/dev/zero: cannot read the script: it is larger than 64 MiB, far more than any script\n");
}

// A file name with a terminal's escape sequence in it (one that sets the window's title),
// in each of the runner's messages that name the script.
struct NamedScriptCase {
  const char* name;
  friend void PrintTo(const NamedScriptCase& test, std::ostream* out) { *out << test.name; }
  const char* text;  // nullptr: there is no such file
  int exitCode;
  std::string messageAfterName;
};

const NamedScriptCase NamedScriptCases[] = {
    {"Missing", nullptr, 2, ": cannot read the script: No such file or directory\n"},
    {"BadLine", "press 0 Space\njump 5\n", 2, ":2: unknown directive 'jump'\n"},
    {"UnwritableSnapshot", "snap 0 no-such-directory/x.png\n", 3, ":1: cannot write snapshot "},
};

class RunnerScriptName : public ScriptFileTest, public testing::WithParamInterface<NamedScriptCase> {};

TEST_P(RunnerScriptName, IsEscapedInMessages) {
  ASSERT_FALSE(directory.empty());
  const NamedScriptCase& test = GetParam();
  const std::string fileName = "x\x1b]0;TITLE\a.script";
  const std::string path = test.text ? Write(fileName, test.text) : (directory / fileName).string();
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runner::RunCommandLine({path}, out, err, {directory, true}), test.exitCode);
  const std::string shown = directory.string() + "/x\\x1B]0;TITLE\\x07.script";
  EXPECT_EQ(err.str().substr(0, shown.size() + test.messageAfterName.size()), shown + test.messageAfterName);
  EXPECT_EQ(err.str().find_first_of("\x1b\x07"), std::string::npos);
}

struct QuoteCase {
  const char* name;
  friend void PrintTo(const QuoteCase& test, std::ostream* out) { *out << test.name; }
  std::string_view word;
  std::string quoted;
};

const std::string HugeWord(10u << 20, 'A');
const std::string FortyA(40, 'A');

const QuoteCase QuoteCases[] = {
    {"Plain", "Space", "'Space'"},
    {"Empty", "", "''"},
    {"NulInside", "Space\0"sv, "'Space\\x00'"},
    {"ControlBytes", "\x1b[2J\x7f", "'\\x1B[2J\\x7F'"},
    {"BytesAboveAscii", "\xc5\x82\x9b", "'\\xC5\\x82\\x9B'"},
    {"QuoteAndBackslash", "a'b\\c", "'a\\'b\\\\c'"},
    {"FortyBytesAreShownWhole", FortyA, "'" + FortyA + "'"},
};

class RunnerQuoting : public testing::TestWithParam<QuoteCase> {};

TEST_P(RunnerQuoting, ShowsTheWordEscaped) {
  EXPECT_EQ(platform::recording::QuotedForMessage(GetParam().word), GetParam().quoted);
}

struct ParamName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Runner, RunnerQuoting, testing::ValuesIn(QuoteCases), ParamName{});
INSTANTIATE_TEST_SUITE_P(Runner, RunnerScriptName, testing::ValuesIn(NamedScriptCases), ParamName{});

TEST(RunnerQuoting, LongWordsAreCutWithTheirLength) {
  EXPECT_EQ(platform::recording::QuotedForMessage(HugeWord), "'" + FortyA + "'... (10485760 bytes)");
  EXPECT_EQ(platform::recording::QuotedForMessage(FortyA + "\x01"), "'" + FortyA + "'... (41 bytes)");
  // The cut counts the script's bytes, not their escapes.
  std::string fortyNuls;
  for (int i = 0; i < 40; ++i)
    fortyNuls += "\\x00";
  EXPECT_EQ(platform::recording::QuotedForMessage(std::string(50, '\0')),
            "'" + fortyNuls + "'... (50 bytes)");
}

TEST(RunnerQuoting, PathsAreEscapedAndCutUnquoted) {
  EXPECT_EQ(platform::recording::EscapedForMessage("/tmp/shots/a b.png"), "/tmp/shots/a b.png");
  EXPECT_EQ(platform::recording::EscapedForMessage("x\ny.png"), "x\\x0Ay.png");
  const std::string longName = "/tmp/" + std::string(1000, 'n');
  EXPECT_EQ(platform::recording::EscapedForMessage(longName), longName.substr(0, 256) + "... (1005 bytes)");
}

// The messages of the reader quote through the same rule: a NUL is seen, and a huge word
// gives a short line.
TEST(RunnerQuoting, ReaderMessagesQuoteTheScriptsWords) {
  const std::string nul = "press 0 Space\0\n"s;
  EXPECT_EQ(platform::recording::ParseScript(nul, "s").error->message, "unknown key name 'Space\\x00'");
  const auto huge = platform::recording::ParseScript("press 0 " + HugeWord + "\n", "s");
  ASSERT_TRUE(huge.error);
  EXPECT_EQ(huge.error->message, "unknown key name '" + FortyA + "'... (10485760 bytes)");
  EXPECT_EQ(platform::recording::ParseScript("jump\x1b[31m 5\n", "s").error->message,
            "unknown directive 'jump\\x1B[31m'");
  EXPECT_EQ(platform::recording::ParseScript("snap 5 a.png " + HugeWord, "s").error->message,
            "unexpected operand '" + FortyA + "'... (10485760 bytes)");
}

// ---- The longest scripts ----

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// Scripts of 16 MiB made of the shortest lines that each give the run something to hold.
struct LongScript {
  const char* name;
  friend void PrintTo(const LongScript& test, std::ostream* out) { *out << test.name; }
  std::string (*text)(std::size_t bytes);
};

std::string Repeated(std::string_view line, std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + line.size() <= bytes)
    text += line;
  return text;
}

const LongScript LongScripts[] = {
    {"BreaksAtOneTime", [](std::size_t bytes) { return Repeated("break 0\n", bytes); }},
    {"KeysAtOneTime", [](std::size_t bytes) { return Repeated("key 0 1\n", bytes); }},
    {"OneLineOfKeys", [](std::size_t bytes) { return "key 0" + Repeated(" 1", bytes - 6) + "\n"; }},
    {"KeysAtRisingTimes",
     [](std::size_t bytes) {
       std::string text;
       for (std::uint64_t time = 0; text.size() + 20 <= bytes; ++time)
         text += "key " + std::to_string(time) + " 1\n";
       return text;
     }},
};

// The runner's own peak of resident memory, through the kernel's count for its process:
// memory, unlike time, does not grow with the machine's load.
class RunnerMemory : public ScriptFileTest, public testing::WithParamInterface<LongScript> {};

TEST_P(RunnerMemory, PeaksBelowFourTimesTheScriptsSize) {
  if (UnderAddressSanitizer) GTEST_SKIP() << "AddressSanitizer keeps freed memory for itself";
  ASSERT_FALSE(directory.empty());
  constexpr std::size_t Bytes = 16u << 20;
  const std::string script = Write("long.script", GetParam().text(Bytes));
  const std::string command = PALETKI_PEAK_MEMORY " " PALETKI_SCRIPT_RUNNER " '" + script + "'";
  std::FILE* const measure = popen(command.c_str(), "r");
  ASSERT_TRUE(measure);
  long peakKiB = 0;
  const bool read = std::fscanf(measure, "%ld", &peakKiB) == 1;
  EXPECT_EQ(pclose(measure), 0) << command;
  ASSERT_TRUE(read) << command;
  EXPECT_LE(static_cast<std::size_t>(peakKiB) * 1024, 4 * Bytes)
      << "peak " << peakKiB << " KiB for a script of " << Bytes / 1024 << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerMemory, testing::ValuesIn(LongScripts), ParamName{});

TEST(RunnerSnapshots, AScriptTakesAtMostTheLimitAndTheNextIsRefusedWithWhy) {
  std::string text;
  for (std::size_t i = 0; i < platform::recording::MostSnapshots; ++i)
    text += "snap " + std::to_string(i) + " a.png\n";
  const platform::recording::ScriptReading full = platform::recording::ParseScript(text, "s");
  EXPECT_FALSE(full.error);
  EXPECT_EQ(full.script.snapshots.size(), platform::recording::MostSnapshots);
  const platform::recording::ScriptReading over =
      platform::recording::ParseScript(text + "snap 99999 a.png\n", "s");
  ASSERT_TRUE(over.error);
  EXPECT_EQ(over.error->line, static_cast<int>(platform::recording::MostSnapshots) + 1);
  EXPECT_EQ(over.error->message,
            "more than 10000 snapshots: each takes milliseconds to write, and a script of millions "
            "would keep the runner busy for a day");
}

// The runner hands the game its input as the clock comes to it, the inputs of one time as
// one: the game must see what a whole timeline gives it, whatever the script's inputs are.
struct FeedCase {
  const char* name;
  friend void PrintTo(const FeedCase& test, std::ostream* out) { *out << test.name; }
  const char* text;
};

const FeedCase FeedCases[] = {
    {"MoreKeysAtOneTimeThanTheBufferHolds",
     "press 0 Space\npress 100 Down\npress 100 Down\npress 100 Down\npress 100 Down\npress 100 Down\n"
     "press 100 Down\npress 100 Down\npress 100 Down\npress 100 Down\npress 100 Down\npress 100 Down\n"
     "press 100 Down\npress 100 Down\npress 100 Down\npress 100 Down\npress 100 Up Up\npress 200 Enter\n"},
    {"BreakAmongKeysAtOneTime", "press 0 Space\npress 100 Down\nbreak 100\npress 100 Up\n"},
    {"KeysAtEveryTimeDuringAPause",
     "press 0 Space\npress 100 Enter\npress 101 w\npress 102 s\npress 103 w\npress 150 s\npress 151 s\n"
     "press 900 w\npress 2300 Enter\npress 2301 Up\npress 2302 Up\npress 2303 Down\npress 3000 Enter\n"
     "press 3001 Up Up Up\npress 3002 Down\n"},
    {"EndBetweenInputs", "press 0 Space\npress 100 Enter\npress 2000 Enter\nend 2400\npress 2400 Down\n"},
    {"InputsAtTheStartOnly", "press 0 Space Down Down Enter\nkey 0 13\n"},
    {"NoInput", "end 500\n"},
};

class RunnerFeed : public ScriptFileTest, public testing::WithParamInterface<FeedCase> {};

TEST_P(RunnerFeed, GivesWhatTheWholeTimelineGives) {
  ASSERT_FALSE(directory.empty());
  platform::recording::ScriptReading reading =
      platform::recording::ParseScript(GetParam().text, "feed.script");
  ASSERT_FALSE(reading.error) << reading.error->message;
  reading.script.snapshots.push_back({1'000'000'000, "fed.png", 0});  // the final screen
  const runner::RunResult fed = runner::RunScript(reading.script, {directory, true});

  platform::VirtualConsole console(reading.script.timeline);
  platform::Surface surface;
  const programs::RunEnd whole = programs::RunInProcess(console, surface);

  EXPECT_EQ(fed.time, console.Now());
  EXPECT_EQ(fed.output, console.Output());
  EXPECT_EQ(fed.exitCode, whole.cause == programs::RunEnd::Cause::ProgramEnded ? whole.exitCode : 0);
  std::ifstream in(directory / "fed.png", std::ios::binary);
  const std::vector<std::uint8_t> fedPicture{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
  EXPECT_TRUE(fedPicture == runner::EncodePng(surface.Frame()));
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerFeed, testing::ValuesIn(FeedCases), ParamName{});

}  // namespace
