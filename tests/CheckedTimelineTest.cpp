// Random play's checks on a fixed timeline, as `paletki-randomplay --check` and the key-stream
// fuzzer run them: the whole-match scripts pass them and end where the plain run ends, and
// the checks hear of every input, those at the very start too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/KeyCodes.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "platform/recording/ScriptReader.h"
#include "programs/InProcessRun.h"
#include "tools/randomplay/RandomPlay.h"

namespace {

using platform::EnterKey;
using platform::Keystroke;
using platform::ScanCodeDown;
using platform::TimedInput;
using randomplay::RunEnding;

RunEnding EndingOf(const programs::RunEnd& end) {
  switch (end.cause) {
    case programs::RunEnd::Cause::ProgramEnded:
      return end.exitCode == 0 ? RunEnding::Koniec : RunEnding::CtrlBreak;
    case programs::RunEnd::Cause::EndReached:
      return RunEnding::TimeLimit;
    case programs::RunEnd::Cause::WaitingForKey:
      return RunEnding::WaitingForKey;
    case programs::RunEnd::Cause::Returned:
      break;
  }
  return RunEnding::Violation;
}

TEST(CheckedTimeline, WholeMatchScriptsPassAndEndAsThePlainRunDoes) {
  const std::filesystem::path scripts = std::filesystem::path(PALETKI_SOURCE_DIR) / "tests" / "scripts";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scripts)) {
    if (entry.path().extension() != ".script") continue;
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const platform::recording::ScriptReading reading = platform::recording::ParseScript(text, name);
    ASSERT_FALSE(reading.error) << platform::recording::DescribeError(*reading.error, name);

    const randomplay::RunReport report = randomplay::CheckTimeline(reading.script.timeline);
    EXPECT_FALSE(report.violation) << name << ": " << report.violation->message;

    platform::VirtualConsole console(reading.script.timeline);
    auto surface = std::make_unique<platform::Surface>();
    const programs::RunEnd end = programs::RunInProcess(console, *surface);
    EXPECT_EQ(report.ending, EndingOf(end)) << name;
    EXPECT_EQ(report.virtualTime, console.Now()) << name;
    EXPECT_EQ(report.screenHash, randomplay::ScreenHash(surface->Frame())) << name;
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

// A Ctrl-Break due at the very start ends the title screen's wait with 255: the checks must
// have heard of it, or they take the end for one without Ctrl-Break.
TEST(CheckedTimeline, HearsOfInputDueAtTheStart) {
  platform::VirtualTimeline timeline;
  timeline.inputs = {TimedInput{0, true, {}}};
  const randomplay::RunReport report = randomplay::CheckTimeline(timeline);
  EXPECT_FALSE(report.violation) << report.violation->message;
  EXPECT_EQ(report.ending, RunEnding::CtrlBreak);
}

// Keys typed during the star field are counted as they arrive, in the phase they arrive in.
TEST(CheckedTimeline, HearsOfKeysWhenTheyArrive) {
  platform::VirtualTimeline timeline;
  timeline.inputs = {
      TimedInput{0, false, {Keystroke::Character(' ')}},
      TimedInput{
          100, false, {Keystroke::Extended(ScanCodeDown), Keystroke::Character(EnterKey)}},  // two players
      TimedInput{1000, false, {Keystroke::Character('x'), Keystroke::Character('y')}},
      TimedInput{1500, false, {Keystroke::Character('z')}},
  };
  timeline.endTime = 2000;  // within the star field's 2.4 s
  const randomplay::RunReport report = randomplay::CheckTimeline(timeline);
  EXPECT_FALSE(report.violation) << report.violation->message;
  EXPECT_EQ(report.ending, RunEnding::TimeLimit);
  EXPECT_EQ(report.counters.keysDuringStarField, 3u);
  EXPECT_EQ(report.keystrokes, 6u);
}

}  // namespace
