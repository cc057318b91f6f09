// What a game that predicts plays: the confirmed inputs and those known beyond, fed onto
// the game's timeline as they come; a change the game has not reached yet is made there,
// one at or before the game's time is a correction from that time.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "online/Prediction.h"
#include "platform/InputTimeline.h"
#include "platform/VirtualConsole.h"

namespace {

using platform::Keystroke;
using platform::TimedInput;

TimedInput At(std::uint64_t time, char key) {
  return {time, false, {Keystroke::Character(static_cast<std::uint8_t>(key))}};
}

// The inputs waiting on the timeline, earliest first (taken back and put again).
std::vector<TimedInput> Waiting(platform::InputTimeline& timeline) {
  std::vector<TimedInput> taken;
  while (const std::optional<TimedInput> input = timeline.TakeBackLast())
    taken.insert(taken.begin(), *input);
  for (const TimedInput& input : taken)
    timeline.Add(input);
  return taken;
}

struct Step {
  std::vector<TimedInput> confirmed;    // confirmed at this step
  std::vector<TimedInput> unconfirmed;  // known beyond them
  std::uint64_t gameTime;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::optional<std::uint64_t> correction;  // at the last step
  std::vector<std::uint64_t> waiting;       // the timeline's input times after it (no correction)
};

class OnlinePredictionFeeds : public testing::TestWithParam<Case> {};

TEST_P(OnlinePredictionFeeds, FeedsTheTimelineOrGoesBack) {
  const Case& test = GetParam();
  platform::VirtualConsole console(platform::VirtualTimeline{});
  platform::InputTimeline timeline(console);
  online::Prediction prediction;
  std::optional<std::uint64_t> correction;
  for (const Step& step : test.steps) {
    prediction.Confirm(step.confirmed);
    timeline.AdvanceTo(step.gameTime);
    correction = prediction.Feed(step.unconfirmed, step.gameTime, timeline);
    if (correction && &step != &test.steps.back()) FAIL() << "a correction before the last step";
  }
  EXPECT_EQ(correction, test.correction);
  if (correction) return;
  std::vector<std::uint64_t> times;
  for (const TimedInput& input : Waiting(timeline))
    times.push_back(input.time);
  EXPECT_EQ(times, test.waiting);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnlinePredictionFeeds,
    testing::Values(
        // This side's key, typed at 100, is on the timeline at once.
        Case{"OwnKeyAtOnce", {{{}, {At(101, 'a')}, 100}}, std::nullopt, {101}},
        // Confirmed, it stays as it was: nothing to change.
        Case{"ConfirmedAsPlayed", {{{}, {At(101, 'a')}, 100}, {{At(101, 'a')}, {}, 150}}, std::nullopt, {}},
        // The other side's key for 120 comes at 110, before the game reached it, and goes
        // before this side's at 130, which is taken back and put again.
        Case{"LateButNotPassed",
             {{{}, {At(130, 'a')}, 100}, {{}, {At(120, 'b'), At(130, 'a')}, 110}},
             std::nullopt,
             {120, 130}},
        // The other side's key for 120 comes when the game is at 120 (delivered there already
        // had it been known) or beyond: the game goes back to 120.
        Case{"ForTheGamesTime", {{{}, {}, 100}, {{At(120, 'b')}, {}, 120}}, 120, {}},
        Case{"ForAPastTime", {{{}, {At(200, 'a')}, 100}, {{At(120, 'b')}, {At(200, 'a')}, 180}}, 120, {}},
        // A key that joins this side's input of the same time, not delivered yet, is put again.
        Case{"KeyJoinsAnInput",
             {{{}, {At(130, 'a')}, 100},
              {{}, {{130, false, {Keystroke::Character('a'), Keystroke::Character('c')}}}, 110}},
             std::nullopt,
             {130}},
        // What this side played differs from what is confirmed at a time passed (the other
        // side's key at the same time goes first): a correction from there.
        Case{"OrderChangedAtAPassedTime",
             {{{}, {At(130, 'a')}, 100}, {{At(130, 'b'), At(130, 'a')}, {}, 140}},
             130,
             {}}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(OnlinePrediction, RunAgainEveryInputGoesOntoTheTimelineFromTheStart) {
  platform::VirtualConsole console(platform::VirtualTimeline{});
  platform::InputTimeline timeline(console);
  online::Prediction prediction;
  prediction.Confirm({At(50, 'a'), At(90, 'b')});
  ASSERT_EQ(prediction.Feed({At(130, 'c')}, 40, timeline), std::nullopt);
  timeline.AdvanceTo(100);
  ASSERT_EQ(prediction.Feed({At(95, 'd'), At(130, 'c')}, 100, timeline), 95u);
  platform::InputTimeline again(console);
  prediction.Restarted({At(95, 'd'), At(130, 'c')}, again);
  std::vector<std::uint64_t> times;
  for (const TimedInput& input : Waiting(again))
    times.push_back(input.time);
  EXPECT_EQ(times, (std::vector<std::uint64_t>{50, 90, 95, 130}));
  // Fed again as it stands, nothing changes.
  again.AdvanceTo(100);
  EXPECT_EQ(prediction.Feed({At(95, 'd'), At(130, 'c')}, 100, again), std::nullopt);
}

}  // namespace
