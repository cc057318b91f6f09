// The run script reader: what each directive puts into the script, the line and message
// of every kind of malformed line, and the same script read in two goes (checked whole,
// then its input as a run asks for it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/recording/ScriptReader.h"

namespace {

using platform::Keystroke;
using platform::recording::ParseScript;
using platform::recording::Script;

// Equal length, order and kind of key. The timeline tests compare through this, so two keys
// swapped within one input count as a difference.
bool SameKeys(const std::vector<Keystroke>& a, const std::vector<Keystroke>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].extended != b[i].extended || a[i].code != b[i].code) return false;
    // Only an extended key has a scan code that matters, so that of a plain character is not
    // looked at.
    if (a[i].extended && a[i].scanCode != b[i].scanCode) return false;
  }
  return true;
}

// For scripts that must be well formed. EXPECT is used because gtest's ASSERT macros return
// without a value and so cannot stand in a function that returns a Script. The caller therefore
// runs on after a failure, with whatever script the reading holds. The error is dereferenced only
// when the check fails, which is when there is one.
Script Parsed(const std::string& text) {
  const platform::recording::ScriptReading reading = ParseScript(text, "test.script");
  EXPECT_FALSE(reading.error) << reading.error->line << ": " << reading.error->message;
  return reading.script;
}

struct KeyCase {
  const char* name;
  // gtest finds this by argument lookup and prints the case's name in a failure, where it would
  // otherwise dump the struct's bytes.
  friend void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }
  const char* line;
  std::vector<Keystroke> keys;
};

// Every line here has the time 5, which the test below checks. A 0 takes the code after it as its
// scan code, reading from left to right: "0 80 0 75 13" is two extended keys and the character 13,
// and "0 0" is a single extended key. A 0 with nothing after it, as in "13 0", stays a character.
const KeyCase KeyCases[] = {
    {"OneCode", "key 5 13", {Keystroke::Character(13)}},
    {"CodesInOrder",
     "key 5 119 115 27",
     {Keystroke::Character(119), Keystroke::Character(115), Keystroke::Character(27)}},
    {"ZeroAndCodeIsOneKey", "key 5 0 72", {Keystroke::Extended(72)}},
    {"ZeroPairsThenSingle",
     "key 5 0 80 0 75 13",
     {Keystroke::Extended(80), Keystroke::Extended(75), Keystroke::Character(13)}},
    {"ZeroZeroIsOneKey", "key 5 0 0", {Keystroke::Extended(0)}},
    {"TrailingZeroAlone", "key 5 13 0", {Keystroke::Character(13), Keystroke::Character(0)}},
    {"Code255", "key 5 255", {Keystroke::Character(255)}},
    {"NamedKeys",
     "press 5 Enter Esc Space",
     {Keystroke::Character(13), Keystroke::Character(27), Keystroke::Character(32)}},
    {"Arrows",
     "press 5 Up Down Left Right",
     {Keystroke::Extended(72), Keystroke::Extended(80), Keystroke::Extended(75), Keystroke::Extended(77)}},
    {"Characters",
     "press 5 w s H P",
     {Keystroke::Character('w'), Keystroke::Character('s'), Keystroke::Character('H'),
      Keystroke::Character('P')}},
    {"CommentAfterKeys", "press 5 w # s", {Keystroke::Character('w')}},
    {"TabsAndCarriageReturn", "key\t5\t13 \r", {Keystroke::Character(13)}},
};

class ScriptReaderKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ScriptReaderKeys, QueueTheseKeystrokes) {
  const Script script = Parsed(GetParam().line);
  // However many keys a line names, it makes one input. The check is fatal because the lines below
  // index the first one.
  ASSERT_EQ(script.timeline.inputs.size(), 1u);
  EXPECT_EQ(script.timeline.inputs[0].time, 5u);
  EXPECT_FALSE(script.timeline.inputs[0].ctrlBreak);
  EXPECT_TRUE(SameKeys(script.timeline.inputs[0].keys, GetParam().keys));
}

// Shared by both tables of cases, hence the template on the case type. gtest takes only letters,
// digits and underscores in such a name and wants each one once per suite, which binds the name
// fields of KeyCases and BadCases.
struct ParamName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptReaderKeys, testing::ValuesIn(KeyCases), ParamName{});

TEST(ScriptReader, WholeScriptInFileOrder) {
  const Script script = Parsed(
      "# a whole run\n"
      "\n"
      "clock 07:30:15\n"
      "press 0 Space     # closes the title screen\n"
      "snap 0 title.png\n"
      "key 100 0 80\n"
      "key 100 13\n"
      "break 250\n"
      "snap 250 shots/last.png\n"
      "end 9000\n");
  EXPECT_EQ(script.name, "test.script");
  // 7 * 60 + 30 is 450 minutes, with the seconds 27,015 s, so 27,015,000 ms after midnight.
  EXPECT_EQ(script.timeline.clockAtStart, ((7u * 60u + 30u) * 60u + 15u) * 1000u);
  // The press, the two key lines and the break. Key lines of the same time are not merged, and
  // snaps go to a list of their own.
  ASSERT_EQ(script.timeline.inputs.size(), 4u);
  EXPECT_EQ(script.timeline.inputs[0].time, 0u);
  EXPECT_TRUE(SameKeys(script.timeline.inputs[0].keys, {Keystroke::Character(' ')}));
  EXPECT_EQ(script.timeline.inputs[1].time, 100u);
  EXPECT_EQ(script.timeline.inputs[2].time, 100u);
  EXPECT_TRUE(SameKeys(script.timeline.inputs[2].keys, {Keystroke::Character(13)}));
  EXPECT_TRUE(script.timeline.inputs[3].ctrlBreak);
  EXPECT_TRUE(script.timeline.inputs[3].keys.empty());
  EXPECT_EQ(script.timeline.inputs[3].time, 250u);
  ASSERT_EQ(script.snapshots.size(), 2u);
  EXPECT_EQ(script.snapshots[0].file, "title.png");
  EXPECT_EQ(script.snapshots[1].file, "shots/last.png");
  EXPECT_EQ(script.snapshots[1].time, 250u);
  EXPECT_EQ(script.snapshots[1].line, 9);
  EXPECT_EQ(script.timeline.endTime, 9000u);
}

TEST(ScriptReader, DefaultsWithoutClockOrEnd) {
  const Script script = Parsed("press 10 Enter");  // no line end at the end of the file
  // Without a clock line the run starts at noon, 43,200,000 ms. Without an end line the end time
  // stays unset, which is not the same as an end at 0.
  EXPECT_EQ(script.timeline.clockAtStart, 12u * 3600u * 1000u);
  EXPECT_FALSE(script.timeline.endTime);
  EXPECT_EQ(script.timeline.inputs.size(), 1u);
}

TEST(ScriptReader, EmptyScriptIsFine) {
  const Script script = Parsed("\n   \n# nothing\n");
  EXPECT_TRUE(script.timeline.inputs.empty());
  EXPECT_TRUE(script.snapshots.empty());
}

// Both ends of the day, with and without milliseconds. The fraction is added as whole
// milliseconds: .042 adds 42, giving 27,015,042.
TEST(ScriptReader, ClockRange) {
  EXPECT_EQ(Parsed("clock 00:00:00").timeline.clockAtStart, 0u);
  EXPECT_EQ(Parsed("clock 23:59:59").timeline.clockAtStart, 86399000u);
  EXPECT_EQ(Parsed("clock 23:59:59.999").timeline.clockAtStart, 86399999u);
  EXPECT_EQ(Parsed("clock 07:30:15.042").timeline.clockAtStart, ((7u * 60u + 30u) * 60u + 15u) * 1000u + 42u);
  // A recording's first line, after comments and blank lines.
  EXPECT_EQ(Parsed("# recorded\n\nformat 1\nclock 00:00:00.001\n").timeline.clockAtStart, 1u);
}

// One malformed script with the first error it must give: the line counted from 1, and the message
// to the letter, so rewording a message in the reader means changing it here too.
struct BadCase {
  const char* name;
  friend void PrintTo(const BadCase& test, std::ostream* out) { *out << test.name; }
  const char* text;
  int line;
  const char* message;
};

// Some neighbours differ on purpose. The 23-digit time is beyond 64 bits and is refused as no
// number, while 1000000000000001 reads as a number and is refused for its size. Likewise format 2
// is a known kind of number and gets the advice to use a newer program, but twenty nines do not
// fit and are a bad format. An end line also sets the time that later lines may not go below, so
// "end 100" makes "press 99" an error.
const BadCase BadCases[] = {
    {"UnknownDirective", "press 0 Space\n\njump 5\n", 3, "unknown directive 'jump'"},
    {"DirectiveNamesAreExact", "Press 0 Space\n", 1, "unknown directive 'Press'"},
    {"TimeDecreases", "press 100 Space\nsnap 50 a.png\n", 2,
     "time 50 is before the previous directive's 100"},
    {"EndBeforeKeys", "end 100\n# fine so far\npress 99 Enter\n", 3,
     "time 99 is before the previous directive's 100"},
    {"BadTime", "press 1o Space\n", 1, "bad time '1o': want milliseconds, digits only"},
    {"NegativeTime", "break -5\n", 1, "bad time '-5': want milliseconds, digits only"},
    {"SignedTime", "break +5\n", 1, "bad time '+5': want milliseconds, digits only"},
    {"HugeTime", "break 99999999999999999999999\n", 1,
     "bad time '99999999999999999999999': want milliseconds, digits only"},
    {"TooLargeTime", "break 1000000000000001\n", 1, "time 1000000000000001 is too large"},
    {"BadCode", "key 0 13 x\n", 1, "bad key code 'x': want 0 to 255"},
    {"HexCode", "key 0 0x1b\n", 1, "bad key code '0x1b': want 0 to 255"},
    {"CodeAbove255", "key 0 13 256\n", 1, "key code 256 is above 255"},
    {"ScanCodeAbove255", "key 0 0 300\n", 1, "key code 300 is above 255"},
    {"UnknownKeyName", "press 0 Enter Return\n", 1, "unknown key name 'Return'"},
    {"KeyNamesAreExact", "press 0 enter\n", 1, "unknown key name 'enter'"},
    {"KeyWithoutTime", "key\n", 1, "key needs a time"},
    {"KeyWithoutCodes", "key 10\n", 1, "key needs at least one key code"},
    {"PressWithoutNames", "press 10   # nothing\n", 1, "press needs at least one key name"},
    {"BreakWithoutTime", "break\n", 1, "break needs a time"},
    {"BreakWithSurplus", "break 5 6\n", 1, "unexpected operand '6'"},
    {"SnapWithoutFile", "snap 5\n", 1, "snap needs a file name"},
    {"SnapWithSurplus", "snap 5 a.png b.png\n", 1, "unexpected operand 'b.png'"},
    {"EndWithoutTime", "end\n", 1, "end needs a time"},
    {"EndTwice", "end 5\nend 6\n", 2, "end given twice"},
    {"ClockTwice", "clock 10:00:00\nclock 11:00:00\n", 2, "clock given twice"},
    {"ClockAfterTimed", "press 0 Space\nclock 10:00:00\n", 2, "clock must come before any timed directive"},
    {"ClockWithoutTime", "clock\n", 1, "clock needs a time of day HH:MM:SS"},
    {"ClockHourRange", "clock 24:00:00\n", 1,
     "bad clock '24:00:00': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"ClockMinuteRange", "clock 10:60:00\n", 1,
     "bad clock '10:60:00': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"ClockSecondRange", "clock 10:00:60\n", 1,
     "bad clock '10:00:60': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"ClockShape", "clock 9:00:00\n", 1,
     "bad clock '9:00:00': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"ClockSeparators", "clock 10-00-00\n", 1,
     "bad clock '10-00-00': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"ClockSurplus", "clock 10:00:00 pm\n", 1, "unexpected operand 'pm'"},
    {"ClockMillisecondDigits", "clock 10:00:00.12\n", 1,
     "bad clock '10:00:00.12': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"ClockMillisecondSeparator", "clock 10:00:00,123\n", 1,
     "bad clock '10:00:00,123': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"ClockMillisecondSign", "clock 10:00:00.+12\n", 1,
     "bad clock '10:00:00.+12': want HH:MM:SS or HH:MM:SS.mmm, 00:00:00 to 23:59:59.999"},
    {"FormatNewer", "format 2\nkey 0 13\n", 1,
     "written in script format 2 by a newer paletki; this one reads format 1 (replay it with a newer "
     "paletki)"},
    {"FormatMuchNewer", "# a recording\nformat 99999999999999999999\n", 2,
     "bad format '99999999999999999999': want a number"},
    {"FormatZero", "format 0\n", 1, "bad format '0': want a number"},
    {"FormatWord", "format one\n", 1, "bad format 'one': want a number"},
    {"FormatWithoutNumber", "format\n", 1, "format needs its number"},
    {"FormatNotFirst", "clock 10:00:00\nformat 1\n", 2, "format must come first"},
    {"FormatTwice", "format 1\nformat 1\n", 2, "format must come first"},
    {"FormatSurplus", "format 1 2\n", 1, "unexpected operand '2'"},
    {"FirstErrorWins", "jump\nkey 0 999\n", 1, "unknown directive 'jump'"},
};

class ScriptReaderErrors : public testing::TestWithParam<BadCase> {};

TEST_P(ScriptReaderErrors, LineAndMessage) {
  const BadCase& bad = GetParam();
  const platform::recording::ScriptReading reading = ParseScript(bad.text, "bad.script");
  // Fatal, because the lines below dereference the error.
  ASSERT_TRUE(reading.error);
  EXPECT_EQ(reading.error->line, bad.line);
  EXPECT_EQ(reading.error->message, bad.message);
  EXPECT_EQ(platform::recording::DescribeError(*reading.error, "bad.script"),
            "bad.script:" + std::to_string(bad.line) + ": " + bad.message);
  // Nothing of a malformed script may run.
  EXPECT_TRUE(reading.script.timeline.inputs.empty());
  // In TimeDecreases the press at 100 is well formed and read before the bad snap, yet it too must
  // be gone from the result.
  EXPECT_TRUE(reading.script.snapshots.empty());
}

INSTANTIATE_TEST_SUITE_P(Script, ScriptReaderErrors, testing::ValuesIn(BadCases), ParamName{});

// A run reads a long script in two goes: checked whole but for its input, then its input
// again as the run comes to it. Together they must say what the whole script says.
std::vector<std::string> TwoGoScripts() {
  // Small texts for the edges: nothing at all, comments only, keys and snaps mixed at equal times,
  // input after an end of the same time with no final line end, and snaps without any input.
  std::vector<std::string> texts = {
      "",
      "# only a comment\n\n",
      "clock 07:30:15\npress 0 Space\nsnap 0 a.png\nkey 100 0 80 13\nkey 100 0\nbreak 250\nsnap 250 "
      "b.png\nend 9000\n",
      "end 5\npress 5 Up Down\nsnap 5 c.png\nbreak 5",
      "snap 0 a.png\nsnap 1 b.png\n",
  };
  const std::filesystem::path scripts = std::filesystem::path(PALETKI_SOURCE_DIR) / "tests" / "scripts";
  // Each script in the folder joins the comparison, so a new one is covered without a change here.
  // It has to be well formed, since the test reads it with Parsed.
  for (const auto& entry : std::filesystem::directory_iterator(scripts)) {
    // Binary mode hands the reader the bytes as they are on disk, with no line end translated on
    // the way.
    std::ifstream in(entry.path(), std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

TEST(ScriptReader, CheckedThenReadAsTheRunGoesIsTheWholeScript) {
  for (const std::string& text : TwoGoScripts()) {
    const Script whole = Parsed(text);
    // The first go: the clock, end and snapshots must equal those of the whole reading, while the
    // input list stays empty even though the script has key lines.
    const platform::recording::ScriptReading checked = platform::recording::CheckScript(text, "test.script");
    ASSERT_FALSE(checked.error) << text;
    EXPECT_EQ(checked.script.name, whole.name);
    EXPECT_EQ(checked.script.timeline.clockAtStart, whole.timeline.clockAtStart) << text;
    EXPECT_EQ(checked.script.timeline.endTime, whole.timeline.endTime) << text;
    EXPECT_TRUE(checked.script.timeline.inputs.empty()) << text;
    ASSERT_EQ(checked.script.snapshots.size(), whole.snapshots.size()) << text;
    for (std::size_t i = 0; i < whole.snapshots.size(); ++i) {
      EXPECT_EQ(checked.script.snapshots[i].time, whole.snapshots[i].time) << text;
      EXPECT_EQ(checked.script.snapshots[i].file, whole.snapshots[i].file) << text;
      EXPECT_EQ(checked.script.snapshots[i].line, whole.snapshots[i].line) << text;
    }

    // The second go starts from the same text and gives one input per call, in file order. The
    // whole reading serves as the list of what to expect.
    platform::recording::ScriptInput input(text);
    for (const platform::TimedInput& want : whole.timeline.inputs) {
      const std::optional<platform::TimedInput> got = input.Next();
      // Stops here if the input runs out early, as the lines below dereference it.
      ASSERT_TRUE(got) << text;
      EXPECT_EQ(got->time, want.time) << text;
      EXPECT_EQ(got->ctrlBreak, want.ctrlBreak) << text;
      EXPECT_TRUE(SameKeys(got->keys, want.keys)) << text;
    }
    EXPECT_FALSE(input.Next()) << text;
    // Asked again after the end, it must still say there is nothing more, neither starting over
    // nor repeating the last input.
    EXPECT_FALSE(input.Next()) << text;
  }
}

// The check leaves input out of its result but must still look at it: a bad key code or key name
// has to show up before the run, with the same line and message as the whole reading gives.
TEST(ScriptReader, CheckingFindsTheSameErrors) {
  for (const BadCase& bad : BadCases) {
    const platform::recording::ScriptReading checked =
        platform::recording::CheckScript(bad.text, "bad.script");
    // The cases run in one loop here and not as tests of their own, so each failure carries the
    // case's name. A case without an error ends the loop.
    ASSERT_TRUE(checked.error) << bad.name;
    EXPECT_EQ(checked.error->line, bad.line) << bad.name;
    EXPECT_EQ(checked.error->message, bad.message) << bad.name;
    EXPECT_TRUE(checked.script.snapshots.empty()) << bad.name;
  }
}

}  // namespace
