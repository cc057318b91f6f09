// A recording's lines read back as the timeline they were written from: the time of day to
// the millisecond, every kind of keystroke, Ctrl-Break, the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/recording/ScriptLines.h"
#include "platform/recording/ScriptReader.h"

namespace {

using platform::Keystroke;
using platform::TimedInput;

// A scan code counts only when the key is extended. A plain character's scan code is left out of
// the comparison, so a difference there does not fail a test.
bool SameKeys(const std::vector<Keystroke>& a, const std::vector<Keystroke>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].code != b[i].code || a[i].extended != b[i].extended ||
        (a[i].extended && a[i].scanCode != b[i].scanCode))
      return false;
  }
  return true;
}

TEST(ScriptLines, ReadBackAsTheTimelineTheyWereWrittenFrom) {
  // Times may repeat but not go back, since the reader refuses a time before the previous one. The
  // inputs sharing 120 and those sharing 5000 must come back as separate entries, in this order.
  const std::vector<TimedInput> inputs = {
      {0, false, {Keystroke::Character(' ')}},
      {120, false, {Keystroke::Extended(80)}},  // Down: 0 and its scan code
      {120, false, {Keystroke::Character(0)}},  // a character 0 of its own
      {121, false, {Keystroke::Character(13)}},
      {5000, true, {}},
      {5000, false, {Keystroke::Character(255)}},
  };
  // Midnight, one millisecond after it, 09:30:00.007 (34,200,007 ms) and the last millisecond of
  // the day: a lost millisecond or a missing leading zero shows in one of them.
  for (const std::uint32_t clock : {0u, 1u, 9u * 3600u * 1000u + 30u * 60u * 1000u + 7u, 86'399'999u}) {
    std::string text = platform::recording::RecordingHeader(clock);
    for (const TimedInput& input : inputs)
      text += platform::recording::InputLines(input);
    text += platform::recording::EndLine(6000);
    const platform::recording::ScriptReading reading =
        platform::recording::ParseScript(text, "recording.script");
    ASSERT_FALSE(reading.error) << reading.error->message << "\n" << text;
    const platform::VirtualTimeline& timeline = reading.script.timeline;
    EXPECT_EQ(timeline.clockAtStart, clock);
    EXPECT_EQ(timeline.endTime, 6000u);
    // The sizes must match before the loop below indexes both lists, so this stops the test
    // instead of only noting the failure.
    ASSERT_EQ(timeline.inputs.size(), inputs.size()) << text;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      EXPECT_EQ(timeline.inputs[i].time, inputs[i].time) << i;
      EXPECT_EQ(timeline.inputs[i].ctrlBreak, inputs[i].ctrlBreak) << i;
      EXPECT_TRUE(SameKeys(timeline.inputs[i].keys, inputs[i].keys)) << i << "\n" << text;
    }
  }
}

// An online room's end keeps the rule that fired, as a comment the reader skips.
TEST(ScriptLines, AnEndWithItsReasonReadsBackAsTheEnd) {
  // The reason holds a line break with a key line after it, and a letter of two bytes. The break
  // turns into one '?', which keeps the rest inside the comment, and the letter into '?' for each
  // byte.
  const std::string line = platform::recording::EndLine(6000, "the room ended: keys in the past\n# key 7000 13 \xc5\x82");
  EXPECT_EQ(line, "end 6000 # the room ended: keys in the past?# key 7000 13 ??\n");
  const platform::recording::ScriptReading reading =
      platform::recording::ParseScript(platform::recording::RecordingHeader(0) + "key 10 13\n" + line, "room.script");
  ASSERT_FALSE(reading.error) << reading.error->message;
  EXPECT_EQ(reading.script.timeline.endTime, 6000u);
  EXPECT_EQ(reading.script.timeline.inputs.size(), 1u);
}

TEST(ScriptLines, SeveralKeysOfOneInputAreALineEach) {
  const TimedInput input{
      7, true, {Keystroke::Character(0), Keystroke::Extended(72), Keystroke::Character('w')}};
  // The break comes first, then the keys in order. Separate lines keep the character 0 apart from
  // what follows: on one line "0 0 72" would read as the extended key 0 and then the character 72.
  EXPECT_EQ(platform::recording::InputLines(input), "break 7\nkey 7 0\nkey 7 0 72\nkey 7 119\n");
}

TEST(ScriptLines, TheHeaderNamesTheFormatAndTheClockToTheMillisecond) {
  EXPECT_EQ(platform::recording::RecordingHeader(0), "format 1\nclock 00:00:00.000\n");
  EXPECT_EQ(platform::recording::RecordingHeader(86'399'999), "format 1\nclock 23:59:59.999\n");
  EXPECT_EQ(platform::recording::ClockText((13u * 3600u + 4u * 60u + 5u) * 1000u + 60u), "13:04:05.060");
}

}  // namespace
