// An online game on one simulated machine: the real game on the online console, its keys
// and the other player's through the lockstep over a line of random latency. What the game
// got, replayed on the virtual console, gives the same pictures at every checkpoint; the
// game keeps its pace; Ctrl-Break on this side ends it through the shared stream.
#include <gtest/gtest.h>

#include "OnlineWorld.h"
#include "online/OnlinePlay.h"
#include "online/ReplayConsole.h"
#include "platform/Surface.h"
#include "programs/InProcessRun.h"
#include "shell/MainProgram.h"

namespace {

using online_test::Ms;
using online_test::Nanoseconds;
using online_test::OnlineWorld;

const platform::Keystroke Enter = platform::Keystroke::Character(13);
const platform::Keystroke Down = platform::Keystroke::Extended(80);

struct Played {
  programs::RunEnd end;
  std::vector<online::PictureHash> pictures;
  std::vector<platform::TimedInput> timeline;
  std::uint32_t clock = 0;
  std::uint16_t delay = 0;
  Nanoseconds realTime = 0;
  std::vector<online::Status> statuses;
  std::vector<Nanoseconds> sentAt;  // this side's Inputs, since the start
  std::size_t sentBytes = 0;
  std::vector<online::Bytes> relayTimeline;  // what the relay kept of the room
};

// A two-player match from the title screen: the creator leaves the title and chooses
// "2 Graczy" (this machine's keys when it is the creator, else the model's), the other
// serves and goes on after every point with Enter, nobody moves a paddle; then this
// machine's Ctrl-Break ends the game.
// With `paddles`, both sides also move their paddles, a key every 250 ms each.
// With `deadLine`, this machine's line goes dead at 30 s, for a second before the
// connection is found lost, and the connection is back two seconds after that.
Played PlayMatch(online::Side side, unsigned seed, Nanoseconds latencyFrom, Nanoseconds latencyTo,
                 std::optional<Nanoseconds> quietAfter = std::nullopt, std::uint16_t guestDelay = 60,
                 bool paddles = false, bool deadLine = false) {
  OnlineWorld world(side, seed, latencyFrom, latencyTo);
  world.SetGuestDelay(guestDelay);
  if (deadLine) world.DeadLine(30'000 * Ms, 1000 * Ms, 2000 * Ms);
  online::Entry entry{*online::RoomCode::Parse("abcdefghijk23456"), side == online::Side::Right, {}, false};
  online::Session session(world, entry);
  Played played;
  session.FollowTimeline([&played](const platform::TimedInput& input) { played.timeline.push_back(input); });
  world.Attach(session);
  world.StartSession();
  platform::Surface surface;
  online_test::SimulatedMachineConsole console(world, surface.Frame());
  online::OnlinePlay play(session, world, console);
  world.Attach(console);
  const std::vector<std::pair<Nanoseconds, platform::Keystroke>> menu = {
      {600 * Ms, platform::Keystroke::Character(' ')}, {1200 * Ms, Down}, {1700 * Ms, Enter}};
  for (const auto& [at, key] : menu) {
    if (side == online::Side::Right) {
      world.TypeLocal(at, key);
    } else {
      world.TypeRemote(at, key);
    }
  }
  for (Nanoseconds at = 5000 * Ms; at < 75'000 * Ms; at += 700 * Ms) {
    if (side == online::Side::Right) {
      world.TypeRemote(at, Enter);
    } else {
      world.TypeLocal(at, Enter);
    }
  }
  for (Nanoseconds at = 6000 * Ms; paddles && at < 75'000 * Ms; at += 250 * Ms) {
    const bool up = (at / (250 * Ms)) % 2 == 0;
    world.TypeLocal(at, platform::Keystroke::Extended(up ? 72 : 80));
    const bool remoteRight = side == online::Side::Left;
    world.TypeRemote(at + 125 * Ms, remoteRight ? platform::Keystroke::Extended(up ? 72 : 80)
                                                : platform::Keystroke::Character(up ? 'w' : 's'));
  }
  world.BreakLocal(80'000 * Ms);
  if (quietAfter) world.QuietAfter(*quietAfter);
  played.end = programs::RunInProcess(console, surface);
  played.pictures = session.OwnPictures();
  played.clock = session.GetStart().clock;
  played.delay = session.GetStart().delay;
  played.realTime = world.RealTimePlayed();
  played.statuses = world.Statuses();
  played.sentAt = world.SentAt();
  played.sentBytes = world.SentBytes();
  played.relayTimeline = world.Timeline();
  return played;
}

std::vector<online::PictureHash> Replay(const Played& played) {
  platform::Surface surface;
  online::ReplayConsole console(platform::VirtualTimeline{played.timeline, std::nullopt, played.clock},
                                surface.Frame());
  programs::RunInProcess(console, surface);
  return console.Pictures();
}

struct Line {
  const char* name;
  online::Side side;
  unsigned seed;
  Nanoseconds latencyFrom, latencyTo;
};

class OnlineConsoleLines : public testing::TestWithParam<Line> {};

TEST_P(OnlineConsoleLines, TheGameGotWhatItsTimelineReplaysToTheSamePictures) {
  const Line& line = GetParam();
  const Played played = PlayMatch(line.side, line.seed, line.latencyFrom, line.latencyTo);
  ASSERT_EQ(played.end.cause, programs::RunEnd::Cause::ProgramEnded);
  EXPECT_EQ(played.end.exitCode, 255) << "Ctrl-Break ends the game";
  // The match was played (a checkpoint every 100 ms of it, but for the waits for keys,
  // which last until D after their key).
  ASSERT_GT(played.pictures.size(), 350u);
  EXPECT_GT(played.pictures.back().time, 60'000u);
  // The creator's space 600 ms after the start ends the title screen's wait for a key: it
  // takes effect D later on the agreed clock (the creator's), as every key does, on either
  // machine.
  ASSERT_FALSE(played.timeline.empty());
  EXPECT_EQ(played.timeline.front().time, 600u + played.delay);
  const std::vector<online::PictureHash> replayed = Replay(played);
  ASSERT_EQ(replayed.size(), played.pictures.size());
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    ASSERT_EQ(replayed[i].time, played.pictures[i].time) << "checkpoint " << i;
    ASSERT_EQ(replayed[i].version, played.pictures[i].version) << "at " << replayed[i].time << " ms";
    ASSERT_EQ(replayed[i].hash, played.pictures[i].hash) << "at " << replayed[i].time << " ms";
  }
  // Real time: the game's pauses took their time (after a wait for a key the game's clock
  // may lead by D, the key's own delay), and the break ended the game once it was typed.
  EXPECT_GE(played.realTime + played.delay * Ms + 20 * Ms,
            static_cast<Nanoseconds>(played.pictures.back().time) * Ms);
  EXPECT_GE(played.realTime, 80'000 * Ms);
  EXPECT_LE(played.realTime, 80'000 * Ms + played.delay * Ms + 300 * Ms);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OnlineConsoleLines,
    testing::Values(Line{"CreatorOnAQuickLine", online::Side::Right, 1, 0, 2 * Ms},
                    Line{"CreatorOnASlowJitteryLine", online::Side::Right, 2, 10 * Ms, 75 * Ms},
                    Line{"GuestOnAQuickLine", online::Side::Left, 3, 0, 2 * Ms},
                    Line{"GuestOnASlowJitteryLine", online::Side::Left, 4, 10 * Ms, 75 * Ms}),
    [](const testing::TestParamInfo<Line>& param) { return param.param.name; });

TEST(OnlineConsole, BackAfterADeadLineTheRelayHoldsWhatTheGamePlayed) {
  // The keys this side sent while its line was dead are lost; back, it sends them again:
  // the relay's timeline, as a watcher coming now would replay it, is the game's.
  for (const online::Side side : {online::Side::Left, online::Side::Right}) {
    const Played played = PlayMatch(side, 8, 5 * Ms, 20 * Ms, std::nullopt, 60, true, true);
    ASSERT_EQ(played.end.cause, programs::RunEnd::Cause::ProgramEnded);
    const std::vector<online::PictureHash> replayed = Replay(played);
    ASSERT_EQ(replayed.size(), played.pictures.size());
    for (std::size_t i = 0; i < replayed.size(); ++i)
      ASSERT_EQ(replayed[i].hash, played.pictures[i].hash) << "at " << replayed[i].time << " ms";
    online::Lockstep watcher(std::nullopt, played.delay);
    for (const online::Bytes& bytes : played.relayTimeline) {
      const online::DecodeResult read = online::DecodeServerMessage(bytes);
      ASSERT_TRUE(read.message) << read.error;
      if (const auto* inputs = std::get_if<online::Inputs>(&*read.message)) {
        ASSERT_EQ(watcher.AddRemote(*inputs, true), nullptr);
      }
    }
    const std::vector<platform::TimedInput> watched = watcher.TakeReleased();
    std::vector<platform::TimedInput> game;
    for (const platform::TimedInput& input : played.timeline) {
      if (input.time <= watcher.CompleteTo()) game.push_back(input);
    }
    ASSERT_EQ(watched.size(), game.size()) << "side " << int(side);
    for (std::size_t i = 0; i < watched.size(); ++i) {
      EXPECT_EQ(watched[i].time, game[i].time) << "input " << i;
      EXPECT_EQ(watched[i].ctrlBreak, game[i].ctrlBreak) << "input " << i;
      EXPECT_EQ(watched[i].keys.size(), game[i].keys.size()) << "input " << i;
    }
    EXPECT_GT(watcher.CompleteTo(), 70'000u) << "the relay holds the game nearly to its end";
  }
}

TEST(OnlineConsole, TheGameWaitsForTheOtherSideAndSaysSo) {
  // The other side goes quiet in the middle of the match: the game waits (and says so)
  // instead of going on alone; the run ends there.
  const Played played = PlayMatch(online::Side::Right, 5, 1 * Ms, 5 * Ms, 20'000 * Ms);
  EXPECT_EQ(played.end.cause, programs::RunEnd::Cause::EndReached);
  ASSERT_FALSE(played.pictures.empty());
  EXPECT_LE(played.pictures.back().time, 20'000u + played.delay + 100);
  bool saidSo = false;
  for (const online::Status& status : played.statuses)
    saidSo = saidSo || status.waitingForPeer;
  EXPECT_TRUE(saidSo);
}

// How much a player sends in a rally (both paddles moving, a key every 250 ms on each side),
// on steady lines as the page benchmark's (its round trip is each page's to the relay, so
// twice that from page to page), with the D the game chose there: the figures go to the
// test's output (bench/README.md, "Messages of a player"). What is checked is that the game
// went as on any line: the same pictures in its replay.
struct SteadyLine {
  const char* name;
  Nanoseconds oneWay;  // page to page
  std::uint16_t delay;
};

class OnlineConsoleSteadyLines : public testing::TestWithParam<SteadyLine> {};

TEST_P(OnlineConsoleSteadyLines, APlayersMessagesInARally) {
  const SteadyLine& line = GetParam();
  const Played played = PlayMatch(online::Side::Left, 7, line.oneWay, line.oneWay, std::nullopt, line.delay, true);
  ASSERT_EQ(played.end.cause, programs::RunEnd::Cause::ProgramEnded);
  const std::vector<online::PictureHash> replayed = Replay(played);
  ASSERT_EQ(replayed.size(), played.pictures.size());
  for (std::size_t i = 0; i < replayed.size(); ++i)
    ASSERT_EQ(replayed[i].hash, played.pictures[i].hash) << "at " << replayed[i].time << " ms";
  std::size_t messages = 0;
  for (Nanoseconds at : played.sentAt)
    messages += at >= 10'000 * Ms && at < 70'000 * Ms ? 1 : 0;
  const double perSecond = static_cast<double>(messages) / 60.0;
  const double bytesPerSecond = static_cast<double>(played.sentBytes) * perSecond / played.sentAt.size();
  RecordProperty("messages_per_second", std::to_string(perSecond));
  std::printf("D = %u ms, round trip %lld ms: %.1f messages a second, about %.0f bytes a second\n", line.delay,
              static_cast<long long>(2 * line.oneWay / Ms), perSecond, bytesPerSecond);
  EXPECT_GT(perSecond, 4.0) << "a key every 250 ms goes at once";
}

INSTANTIATE_TEST_SUITE_P(Lines, OnlineConsoleSteadyLines,
                         testing::Values(SteadyLine{"NoRoundTrip", 0, 40}, SteadyLine{"RoundTrip50", 50 * Ms, 80},
                                         SteadyLine{"RoundTrip150", 150 * Ms, 180}),
                         [](const testing::TestParamInfo<SteadyLine>& param) { return param.param.name; });

}  // namespace
