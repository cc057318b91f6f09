// The headless runner on the real game: how runs end and what they print, the command
// line, and the PNG snapshots (exact colours, taken at the right virtual time, the same
// bytes on every run, where relative files go, and a snapshot that cannot be written).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "ScratchDirectory.h"
#include "platform/Palette.h"
#include "platform/recording/ScriptReader.h"
#include "programs/CommandLine.h"
#include "tools/runner/CommandLine.h"
#include "tools/runner/PngSnapshot.h"
#include "tools/runner/ScriptRunner.h"

namespace {

namespace fs = std::filesystem;
using runner::RunResult;
using runner::StopReason;

// Feeds small scripts to the script runner and checks the results against fixed texts, literal
// colours and frames from a game run by the test harness. RunnerTest gives each test its own
// scratch directory. Run parses a script text and executes it with that directory as the base for
// relative files, and Picture and Bytes read back the snapshots it left there. The tables drive
// parameterised tests for run ends and for the command line, where RunCommand goes through
// argument handling and captures both output streams. ShowsScreen ties decoded pictures to palette
// indices in a frame buffer.
constexpr const char* GraphicsError = "BGI Error: Graphics not initialized (use InitGraph)\n";

// A fresh directory per test, removed afterwards.
class RunnerTest : public testing::Test {
 protected:
  // A parse error is recorded with EXPECT rather than ASSERT, because ASSERT needs a function
  // returning void. The test then goes on with whatever script was read. The error is dereferenced
  // only inside the failure message, which is evaluated only when there is an error. The name
  // "test.script" passed here is the one that turns up in runner errors such as "test.script:2:
  // ...".
  platform::recording::Script Parse(const std::string& text) {
    const platform::recording::ScriptReading reading = platform::recording::ParseScript(text, "test.script");
    EXPECT_FALSE(reading.error) << platform::recording::DescribeError(*reading.error, "test.script");
    return reading.script;
  }

  // Relative snapshot names resolve against the scratch directory, so tests name files plainly and
  // look for them under directory.
  RunResult Run(const std::string& text, bool displayAvailable = true) {
    return runner::RunScript(Parse(text), {directory, displayAvailable});
  }

  // The temporary stream is destroyed at the end of its statement, so the text is flushed and the
  // file closed before the path is returned. Binary mode keeps the line ends exactly as given.
  std::string WriteScript(const std::string& fileName, const std::string& text) {
    const fs::path file = directory / fileName;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

  // A file that cannot be opened reads as an empty string, not as an error. Tests that compare two
  // results therefore need some other sign that the files exist, as SameScriptSameBytes has with
  // its checks for empty content.
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // An unreadable picture fails the test but does not stop it: the caller gets a default
  // RgbPicture. Check the size before calling At on the result, as ShowsScreen does.
  runner::RgbPicture Picture(const std::string& fileName) {
    const auto picture = runner::ReadPngPicture(directory / fileName);
    EXPECT_TRUE(picture) << fileName;
    return picture.value_or(runner::RgbPicture{});
  }

  // Must stay declared before directory, which is initialised from it. GoogleTest builds a new
  // fixture object for each test, so each parameter of a parameterised test gets a separate
  // directory too.
  scratch::ScratchDirectory scratch{"paletki-runner"};
  const fs::path directory = scratch.Path();
};

bool SameRgb(const platform::Rgb& a, const platform::Rgb& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::string Hex(const platform::Rgb& colour) {
  // Two digits for each of the three channels plus the terminating null take 7 of the 8 bytes, for
  // channel values up to 255.
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour.red, colour.green, colour.blue);
  return text;
}

// Every pixel of the picture in the palette colour of the same pixel of the screen.
::testing::AssertionResult ShowsScreen(const runner::RgbPicture& picture,
                                       const platform::FrameBuffer& screen) {
  // The size is checked first so that the loops below ask the picture only for pixels it has.
  if (picture.width != platform::ScreenWidth || picture.height != platform::ScreenHeight) {
    return ::testing::AssertionFailure() << "picture is " << picture.width << " x " << picture.height;
  }
  // All differing pixels are counted but only the first is described, which keeps the message
  // short even when the whole screen is wrong.
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      // The screen holds palette indices while the picture holds RGB values, so the index is
      // looked up before comparing.
      const platform::Rgb& want = platform::DefaultPalette[screen.At(x, y)];
      if (!SameRgb(picture.At(x, y), want)) {
        if (wrong++ == 0)
          first << "(" << x << ", " << y << ") is " << Hex(picture.At(x, y)) << ", want " << Hex(want);
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ, first " << first.str();
}

// ---- How runs end ----

struct EndCase {
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and prints the case name in failure
  // messages instead of the raw bytes of the struct.
  friend void PrintTo(const EndCase& test, std::ostream* out) { *out << test.name; }
  const char* script;
  bool displayAvailable;
  StopReason reason;
  int exitCode;
  const char* output;
  // Virtual milliseconds at which the run stopped, which can be earlier than the last time named
  // in the script.
  std::uint64_t time;
};

// The time column shows which event ends a run. BreakOnTitle stops at 40, so its key at 50 plays
// no part. KeysRunOut stops at 900, the time of its last key. EndAfterEverything is already
// waiting for a key at 0 with none left, so it reports WaitingForKey at 0 and never gets to its
// end at 5000. EndDuringStarField still has work to do at 1000, so there the end line is what
// stops it.
const EndCase EndCases[] = {
    // The title screen takes any key; three Downs reach "KONIEC".
    {"Koniec", "press 0 Space\npress 100 Down Down Down Enter\n", true, StopReason::ProgramEnded, 0, "", 100},
    {"BreakInMenu", "press 0 Space\nbreak 250\n", true, StopReason::ProgramEnded, 255, "^C\n", 250},
    {"BreakOnTitle", "break 40\npress 50 Space\n", true, StopReason::ProgramEnded, 255, "^C\n", 40},
    {"NoKeysAtAll", "", true, StopReason::WaitingForKey, 0, "", 0},
    {"KeysRunOut", "press 700 Space\npress 900 Down\n", true, StopReason::WaitingForKey, 0, "", 900},
    // The star field of a two-player match pauses between stars, so the clock passes 1000.
    {"EndDuringStarField", "press 0 Space\npress 100 Down Enter\nend 1000\n", true, StopReason::EndReached, 0,
     "", 1000},
    {"EndAfterEverything", "press 0 Space\nend 5000\n", true, StopReason::WaitingForKey, 0, "", 0},
    {"NoDisplay", "press 0 Space\n", false, StopReason::ProgramEnded, 1, GraphicsError, 0},
};

class RunnerEnds : public RunnerTest, public testing::WithParamInterface<EndCase> {};

TEST_P(RunnerEnds, ReasonExitCodeOutputAndTime) {
  const EndCase& run = GetParam();
  const RunResult result = Run(run.script, run.displayAvailable);
  EXPECT_EQ(result.reason, run.reason);
  EXPECT_EQ(result.exitCode, run.exitCode);
  EXPECT_EQ(result.output, run.output);
  EXPECT_EQ(result.time, run.time);
  // The error stays empty even for the cases that exit with 1 or 255: those are ends of the game
  // itself, and its message is in output. The error text is for failures of the runner, such as a
  // snapshot that cannot be written.
  EXPECT_EQ(result.error, "");
}

// Names the instances of both case tables; the call operator is a template so that it fits any
// case struct with a name field. GoogleTest requires these names to be unique within a suite and
// made of letters, digits or underscores, so the name fields must keep to that.
struct ParamName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Runner, RunnerEnds, testing::ValuesIn(EndCases), ParamName{});

// ---- The command line ----

struct CommandLineRun {
  int exitCode;
  std::string out;
  std::string err;
};

// The arguments do not include the program name: an empty vector is a command line without a
// script. String streams take the place of standard output and standard error, so each can be
// compared on its own.
CommandLineRun RunCommand(const std::vector<std::string>& arguments, const fs::path& base) {
  std::ostringstream out;
  std::ostringstream err;
  const int exitCode = runner::RunCommandLine(arguments, out, err, {base, true});
  return {exitCode, out.str(), err.str()};
}

// A script (or a path that is none) on the command line, and what the runner answers:
// "{script}" in the expected texts stands for the script's path, "{dir}" for the directory it
// is in. No run leaves a file behind.
struct CommandLineCase {
  const char* name;
  friend void PrintTo(const CommandLineCase& test, std::ostream* out) { *out << test.name; }
  const char* script;    // written to {dir}/run.script; nullptr: none is written
  const char* argument;  // what the command line names
  int exitCode;
  const char* out;
  const char* err;
};

const CommandLineCase CommandLineCases[] = {
    {"WaitingForAKey", "press 500 Space  # title screen\n", "{script}", 0, "waiting for a key at 500 ms\n",
     ""},
    {"TheGamesOutputAndExitCode", "press 0 Space\nbreak 10\n", "{script}", 255, "^C\n", ""},
    {"QuietAtTheEnd", "press 0 Space\npress 100 Down Enter\nend 1000\n", "{script}", 0, "", ""},
    {"MalformedScriptRunsNothing", "snap 0 first.png\npress 0 Space\n\nkey 10 300\n", "{script}", 2, "",
     "{script}:4: key code 300 is above 255\n"},
    {"UnwritableSnapshot", "press 0 Space\nsnap 0 no-such-directory/x.png\n", "{script}", 3, "",
     "{script}:2: cannot write snapshot {dir}/no-such-directory/x.png: No such file or directory\n"},
    {"MissingScript", nullptr, "{dir}/missing.script", 2, "",
     "{dir}/missing.script: cannot read the script: No such file or directory\n"},
    {"ADirectoryForAScript", nullptr, "{dir}", 2, "", "{dir}: cannot read the script: Is a directory\n"},
};

class RunnerCommandLine : public RunnerTest, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(RunnerCommandLine, ExitCodeOutAndErr) {
  const CommandLineCase& c = GetParam();
  const std::string script = (directory / "run.script").string();
  // A null script leaves the directory empty, so the check for leftover files at the end then has
  // nothing to visit.
  if (c.script != nullptr) WriteScript("run.script", c.script);
  const auto filled = [&](std::string text) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{script}", script}, {"{dir}", directory.string()}}) {
      // The search resumes behind the inserted value, not at its start, so inserted text is never
      // expanded again and the loop ends even if a value contains its own mark. With a value of 30
      // characters placed at 0, the next search starts at 30.
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    }
    return text;
  };
  const CommandLineRun run = RunCommand({filled(c.argument)}, directory);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.out, filled(c.out));
  EXPECT_EQ(run.err, filled(c.err));
  // The script itself is the one file allowed to remain, so a snapshot written by a rejected or
  // failed run would show up here.
  for (const auto& entry : fs::directory_iterator(directory))
    EXPECT_EQ(entry.path().filename(), "run.script");
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerCommandLine, testing::ValuesIn(CommandLineCases), ParamName{});

TEST_F(RunnerTest, CommandLineUsage) {
  // An absent script and an empty one are different problems: no argument gives "missing SCRIPT",
  // an empty string gives "wrong SCRIPT ''". In the last case the unknown option is what gets
  // reported, although a script follows it.
  const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
      {{}, "missing SCRIPT"},
      {{"a.script", "b.script"}, "unexpected argument 'b.script'"},
      {{""}, "wrong SCRIPT ''"},
      {{"--snap", "a.script"}, "unknown option '--snap'"},
  };
  for (const auto& [arguments, problem] : wrong) {
    const CommandLineRun run = RunCommand(arguments, directory);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "paletki-script: " + problem +
                           "\nusage: paletki-script [OPTION]... SCRIPT\nTry 'paletki-script --help' for more.\n");
  }
}

TEST_F(RunnerTest, CommandLineHelpAndVersion) {
  const CommandLineRun help = RunCommand({"--help"}, directory);
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix and leaves the rest of the help text free to change.
  EXPECT_EQ(help.out.rfind("usage: paletki-script [OPTION]... SCRIPT\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const CommandLineRun version = RunCommand({"--version"}, directory);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "paletki-script " + std::string(programs::Version()) + "\n");
}

// ---- Snapshots ----

TEST_F(RunnerTest, PngHoldsTheSixteenPaletteColoursExactly) {
  // The standard EGA/VGA default palette, written out so that a change to the table shows.
  const char* const want[16] = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA",
                                "AA5500", "AAAAAA", "555555", "5555FF", "55FF55", "55FFFF",
                                "FF5555", "FF55FF", "FFFF55", "FFFFFF"};
  // Sixteen vertical stripes, each 40 pixels wide, fill the 640 columns: x / 40 gives colour 0 for
  // columns 0 to 39 and colour 15 for columns 600 to 639.
  platform::FrameBuffer screen;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x)
      screen.Plot(x, y, static_cast<std::uint8_t>(x / 40));
  }
  ASSERT_EQ(runner::WritePngSnapshot(screen, directory / "stripes.png"), std::nullopt);
  const runner::RgbPicture picture = Picture("stripes.png");
  // The size must be right before the loop below reads fixed positions up to column 639 and row
  // 479.
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  for (int colour = 0; colour < 16; ++colour) {
    // The top left and bottom right pixels of each stripe are checked, so a shift by a single
    // column shows. For colour 3 these are columns 120 and 159.
    EXPECT_EQ(Hex(picture.At(colour * 40, 0)), want[colour]) << "colour " << colour;
    EXPECT_EQ(Hex(picture.At(colour * 40 + 39, 479)), want[colour]) << "colour " << colour;
  }
  // The checks above use literal colours and this one uses DefaultPalette, so the file and the
  // table must both agree with the standard values.
  EXPECT_TRUE(ShowsScreen(picture, screen));
}

TEST_F(RunnerTest, TitleScreenColours) {
  const RunResult result = Run("snap 0 title.png\n");
  ASSERT_EQ(result.reason, StopReason::WaitingForKey);
  const runner::RgbPicture title = Picture("title.png");
  struct Spot {
    int x, y;
    const char* rgb;
  };
  // Each frame spot lies three pixels left of and above the spot inside its box, for example (269,
  // 49) and (272, 52). A box that moved by a few pixels would therefore change a colour.
  const Spot spots[] = {
      {5, 5, "000000"},      // background
      {272, 52, "00AAAA"},   // the "MENU" box, cyan
      {269, 49, "FFFFFF"},   // its white frame
      {262, 152, "00AAAA"},  // "2 Graczy": a cyan button ...
      {259, 149, "AA0000"},  // ... in a red frame
      {52, 72, "FFFFFF"},    // the left credit panel
      {522, 72, "FFFFFF"},   // the right credit panel, in the white fill
      {519, 69, "AA0000"},   // its red frame
  };
  for (const Spot& spot : spots)
    EXPECT_EQ(Hex(title.At(spot.x, spot.y)), spot.rgb) << spot.x << ", " << spot.y;
}

// A snapshot at T shows what the real game has drawn by the end of virtual time T: the
// same screen as a run that is stopped at T.
class RunnerSnapshotTimes : public RunnerTest, public testing::WithParamInterface<std::uint64_t> {};

// One pass over the keys builds two scripts. The text for the runner holds all keys, with the
// snapshot line slotted in by time. The harness script holds only the keys up to that time and
// then ends. For time 100 the snapshot line goes between the keys at 100 and 3000, and the harness
// gets the keys at 0 and 100.
TEST_P(RunnerSnapshotTimes, ShowEverythingDrawnUpToAndIncludingTheTime) {
  const std::uint64_t time = GetParam();
  struct Keys {
    std::uint64_t time;
    std::initializer_list<std::string_view> names;
  };
  const Keys keys[] = {{0, {"Space"}}, {100, {"Down", "Enter"}}, {3000, {"Enter"}}};
  std::string script;
  harness::Script stopped;
  bool snapped = false;
  for (const Keys& key : keys) {
    // The comparison is strict so that a snapshot at the very time of a key is written after that
    // key's line. The lines of the script stay in order of time.
    if (!snapped && time < key.time) {
      script += "snap " + std::to_string(time) + " at.png\n";
      snapped = true;
    }
    script += "press ";
    script += std::to_string(key.time);
    for (std::string_view name : key.names) {
      script += ' ';
      script += name;
    }
    script += "\n";
    // A key due exactly at the snapshot time counts as pressed, which is the "including" part of
    // the rule under test.
    if (key.time <= time) stopped.Press(key.time, key.names);
  }
  // Reached with no snapshot line yet when the time is not before any key, as with 3500. The line
  // then follows the last key.
  if (!snapped) script += "snap " + std::to_string(time) + " at.png\n";
  // The end at 4000 lies after every tested time, so the snapshot comes from a game that is still
  // running and goes on afterwards.
  const RunResult result = Run(script + "end 4000\n");
  ASSERT_EQ(result.reason, StopReason::EndReached);

  harness::VirtualGame game(stopped.End(time));
  game.RunProgram();
  EXPECT_TRUE(ShowsScreen(Picture("at.png"), game.surface.Frame()));
}

// 0: the title; 99: the menu untouched; 100: the match has begun (one star); then stars
// every 3 ms, one falling due exactly at 1003; 3500: the rally under way.
INSTANTIATE_TEST_SUITE_P(Runner, RunnerSnapshotTimes, testing::Values(0, 99, 100, 1002, 1003, 2500, 3500),
                         [](const testing::TestParamInfo<std::uint64_t>& time) {
                           return "At" + std::to_string(time.param) + "ms";
                         });

TEST_F(RunnerTest, SnapshotsAtOneTimeAreTheSameAndLaterOnesMove) {
  Run("press 0 Space\npress 100 Down Enter\nsnap 1003 a.png\nsnap 1003 b.png\nsnap 1004 c.png\nsnap 1006 "
      "d.png\n"
      "end 1010\n");
  // Equal bytes for two snapshots at 1003 show that taking one neither moves the game on nor
  // changes how the next is encoded.
  EXPECT_EQ(Bytes(directory / "a.png"), Bytes(directory / "b.png"));
  EXPECT_EQ(Bytes(directory / "a.png"), Bytes(directory / "c.png"));  // the next star falls due at 1006
  EXPECT_NE(Bytes(directory / "a.png"), Bytes(directory / "d.png"));
}

TEST_F(RunnerTest, SnapshotsAfterTheRunEndShowTheFinalScreen) {
  const RunResult result = Run("press 0 Space\npress 100 Down\nsnap 100 now.png\nsnap 60000 later.png\n");
  ASSERT_EQ(result.reason, StopReason::WaitingForKey);
  // The snapshot at 60000 does not stretch the run: the reported time stays at the last key, where
  // the game began to wait.
  EXPECT_EQ(result.time, 100u);
  EXPECT_EQ(Bytes(directory / "now.png"), Bytes(directory / "later.png"));

  harness::VirtualGame game(harness::Script{}.Press(0, {"Space"}).Press(100, {"Down"}));
  game.RunProgram();
  EXPECT_TRUE(ShowsScreen(Picture("later.png"), game.surface.Frame()));
}

TEST_F(RunnerTest, SnapshotsAfterAProgramEndAreTaken) {
  const RunResult result = Run("press 0 Space\nbreak 50\nsnap 51 after.png\n");
  // 255 is the exit code of a break, so this makes sure that the game had ended at 50, before the
  // snapshot at 51 was due.
  ASSERT_EQ(result.exitCode, 255);
  EXPECT_TRUE(fs::exists(directory / "after.png"));
}

TEST_F(RunnerTest, SameScriptSameBytes) {
  // A star field and a served rally: random numbers, pauses and key handling all play a part.
  const std::string script =
      "clock 08:15:00\npress 0 Space\npress 100 Down Enter\nsnap 1500 stars.png\npress 3000 Enter\n"
      "press 3200 w w Up\nsnap 4000 rally.png\nend 4000\n";
  Run(script);
  // Both files are read into memory before the second run, because that run writes to the same
  // names.
  const std::string stars = Bytes(directory / "stars.png");
  const std::string rally = Bytes(directory / "rally.png");
  // Without these two checks, snapshots missing from both runs would compare as equal empty
  // strings.
  ASSERT_FALSE(stars.empty());
  ASSERT_FALSE(rally.empty());
  Run(script);
  EXPECT_EQ(Bytes(directory / "stars.png"), stars);
  EXPECT_EQ(Bytes(directory / "rally.png"), rally);
}

TEST_F(RunnerTest, TheClockSeedsTheStarField) {
  const std::string keys = "press 0 Space\npress 100 Down Enter\nsnap 2500 stars.png\nend 2500\n";
  Run("clock 08:15:00\n" + keys);
  const std::string early = Bytes(directory / "stars.png");
  // Repeating the first clock shows that the picture is reproducible, so the difference found with
  // the other clock below comes from the clock and not from chance.
  Run("clock 08:15:00\n" + keys);
  EXPECT_EQ(Bytes(directory / "stars.png"), early);
  Run("clock 20:40:10\n" + keys);
  EXPECT_NE(Bytes(directory / "stars.png"), early);
}

TEST_F(RunnerTest, RelativeFilesGoToTheBaseDirectoryAbsoluteOnesStay) {
  // The directories are made beforehand because a snapshot into a missing directory fails, as the
  // UnwritableSnapshot case expects.
  fs::create_directories(directory / "shots");
  fs::create_directories(directory / "elsewhere");
  // The absolute path also lies inside the scratch directory, so it is removed with everything
  // else.
  const fs::path absolute = directory / "elsewhere" / "absolute.png";
  const RunResult result =
      Run("snap 0 plain.png\nsnap 0 shots/nested.png\nsnap 0 " + absolute.string() + "\n");
  ASSERT_EQ(result.reason, StopReason::WaitingForKey);
  EXPECT_TRUE(fs::exists(directory / "plain.png"));
  EXPECT_TRUE(fs::exists(directory / "shots" / "nested.png"));
  EXPECT_TRUE(fs::exists(absolute));
}

TEST_F(RunnerTest, WithoutABaseDirectoryRelativeFilesGoToTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back right after the run,
  // before the fixture deletes the scratch directory and before other tests start.
  fs::current_path(directory);
  const RunResult result = runner::RunScript(Parse("snap 0 here.png\n"));
  fs::current_path(before);
  EXPECT_EQ(result.reason, StopReason::WaitingForKey);
  EXPECT_TRUE(fs::exists(directory / "here.png"));
}

TEST_F(RunnerTest, UnwritableSnapshotStopsTheRunWithItsLine) {
  // A regular file used as a directory makes the write fail for any user, which removing
  // permissions would not do for root.
  std::ofstream(directory / "a-file") << "not a directory";
  const RunResult result = Run("press 0 Space\nsnap 50 a-file/x.png\nsnap 60 fine.png\nbreak 100\n");
  EXPECT_EQ(result.reason, StopReason::SnapshotFailed);
  EXPECT_EQ(result.exitCode, runner::SnapshotFailedExitCode);
  EXPECT_EQ(result.error, "test.script:2: cannot write snapshot " + (directory / "a-file/x.png").string() +
                              ": Not a directory");
  // The failure at 50 stops the run at once, so the valid snapshot due at 60 is not taken.
  EXPECT_FALSE(fs::exists(directory / "fine.png"));
}

TEST_F(RunnerTest, UnwritableSnapshotAtTheEndIsNoSuccess) {
  const RunResult result = Run("press 0 Space\nbreak 50\nsnap 70 missing/x.png\n");
  EXPECT_EQ(result.reason, StopReason::SnapshotFailed);
  // The break at 50 alone would give 255; the snapshot that fails afterwards replaces that exit
  // code.
  EXPECT_EQ(result.exitCode, runner::SnapshotFailedExitCode);
  EXPECT_EQ(result.output, "^C\n");  // what the game printed is kept
}

// ---- The example scripts ----

TEST_F(RunnerTest, ExampleScriptsReadAndRun) {
  // PALETKI_SOURCE_DIR is a macro that has to be defined when this is compiled. The scripts are
  // read from the source tree, while their snapshots go to the scratch directory.
  const fs::path scripts = fs::path(PALETKI_SOURCE_DIR) / "tests" / "scripts";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(scripts)) {
    if (entry.path().extension() != ".script") continue;
    ++count;
    const platform::recording::ScriptReading reading =
        platform::recording::ParseScript(Bytes(entry.path()), entry.path().string());
    // ASSERT stops the test here, so a script that did not parse is never run.
    ASSERT_FALSE(reading.error) << platform::recording::DescribeError(*reading.error, entry.path().string());
    const RunResult result = runner::RunScript(reading.script, {directory, true});
    EXPECT_NE(result.reason, StopReason::SnapshotFailed) << entry.path() << ": " << result.error;
    for (const platform::recording::ScriptSnapshot& snapshot : reading.script.snapshots) {
      EXPECT_TRUE(fs::exists(directory / snapshot.file)) << entry.path() << ": " << snapshot.file;
    }
  }
  // The loop passes without checking anything if it finds no scripts, so a minimum count guards
  // against a wrong directory or a changed file extension.
  EXPECT_GE(count, 3);
}

}  // namespace
