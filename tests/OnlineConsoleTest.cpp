// An online game on one simulated machine: the real game on the online console, its keys
// and the other player's through the lockstep over a line of random latency. What the game
// got, replayed on the virtual console, gives the same pictures at every checkpoint; the
// game keeps its pace; Ctrl-Break on this side ends it through the shared stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>

#include "OnlineWorld.h"
#include "match/BallSpeed.h"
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
  std::vector<online::OnlinePlay::Correction> corrections;
  // For each key typed on this machine: how long, real time, until the game got it first
  // (live, not played again), and the game time from its typing to its effect.
  std::vector<Nanoseconds> keyTook;
  std::vector<std::int64_t> keyGameTook;
  std::chrono::nanoseconds cpu{};  // the run's own time on this computer
  // Each time the game was played again after a correction, on this computer: from its
  // start to the console's first service after it.
  std::vector<std::chrono::nanoseconds> reruns;
};

// The first live delivery of each input time, on the simulated machine's clock.
class FirstDeliveries : public platform::InputTimeline::Observer {
 public:
  FirstDeliveries(OnlineWorld& world, const online_test::SimulatedMachineConsole& console)
      : world_(world), console_(console) {}
  void InputDelivered(const platform::TimedInput& input, std::size_t) override {
    if (!console_.Rerunning()) at_.emplace(input.time, world_.RealTimePlayed());
  }
  const std::map<std::uint64_t, Nanoseconds>& At() const { return at_; }

 private:
  OnlineWorld& world_;
  const online_test::SimulatedMachineConsole& console_;
  std::map<std::uint64_t, Nanoseconds> at_;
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
                 bool paddles = false, bool deadLine = false,
                 std::optional<std::uint16_t> budget = std::nullopt, Nanoseconds bursts = 0) {
  OnlineWorld world(side, seed, latencyFrom, latencyTo);
  // The other player's game predicts as this one does.
  if (budget) world.SetRemoteDelay(0);
  world.Bursts(bursts);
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
  std::optional<online::OnlinePlay> lockstep, predicting;
  if (budget) {
    predicting.emplace(session, world, console, *budget);
  } else {
    lockstep.emplace(session, world, console);
  }
  const online::OnlinePlay& play = budget ? *predicting : *lockstep;
  world.Attach(console);
  FirstDeliveries deliveries(world, console);
  console.SetTimelineObserver(&deliveries);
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
  const auto cpuFrom = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> rerunFrom;
  bool started = false;
  world.SetStepObserver([&] {
    if (rerunFrom) played.reruns.push_back(std::chrono::steady_clock::now() - *rerunFrom);
    rerunFrom.reset();
  });
  played.end = programs::RunInProcess(console, surface, [&] {
    if (started) rerunFrom = std::chrono::steady_clock::now();
    started = true;
    MainProgram();
  });
  world.SetStepObserver(nullptr);
  played.cpu = std::chrono::steady_clock::now() - cpuFrom;
  played.corrections = play.Corrections();
  // This side's keys, in the order typed, as they went out (one input each: a key every
  // 250 ms at most).
  std::vector<std::uint64_t> keyTimes;
  for (const online::Inputs& inputs : world.Sent())
    for (const online::TimedKeys& input : inputs.inputs)
      for (std::size_t key = 0; key < input.keys.size(); ++key)
        keyTimes.push_back(input.time);
  const auto& typed = world.TypedLocal();
  for (std::size_t key = 0; key < typed.size() && key < keyTimes.size(); ++key) {
    const auto delivered = deliveries.At().find(keyTimes[key]);
    if (delivered == deliveries.At().end()) continue;  // the game ended before it
    played.keyTook.push_back(delivered->second - typed[key].at);
    played.keyGameTook.push_back(static_cast<std::int64_t>(keyTimes[key]) -
                                 static_cast<std::int64_t>(typed[key].gameTime));
  }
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
  // instead of going on alone, in lockstep and predicting (beyond its budget); the run
  // ends there.
  for (const std::optional<std::uint16_t> budget :
       {std::optional<std::uint16_t>(), std::optional<std::uint16_t>(250)}) {
    const Played played =
        PlayMatch(online::Side::Right, 5, 1 * Ms, 5 * Ms, 20'000 * Ms, 60, false, false, budget);
    EXPECT_EQ(played.end.cause, programs::RunEnd::Cause::EndReached);
    ASSERT_FALSE(played.pictures.empty());
    EXPECT_LE(played.pictures.back().time, 20'000u + played.delay + 100);
    EXPECT_GT(played.pictures.back().time, 19'000u);
    bool saidSo = false;
    for (const online::Status& status : played.statuses)
      saidSo = saidSo || status.waitingForPeer;
    EXPECT_TRUE(saidSo) << (budget ? "predicting" : "in lockstep");
  }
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

// Online play that predicts: each game plays its own keys at once and the other side's as
// none until they come, and goes back when they come for a game time it has passed. On
// lines slow, jittery and bursty, with the other side's keys coming late in the rally and
// while the game waits for a key: what the room keeps is the confirmed timeline, and its
// replay gives this side's confirmed pictures, every checkpoint of them; this side's own
// keys reach its game within the pause they were typed in, where lockstep makes them wait
// for D.
constexpr std::uint16_t Budget = 250;

struct PredictedLine {
  const char* name;
  online::Side side;
  unsigned seed;
  Nanoseconds latencyFrom, latencyTo;
  Nanoseconds bursts;  // the other side's messages go together this often (0: each alone)
};

class OnlinePredictionLines : public testing::TestWithParam<PredictedLine> {};

TEST_P(OnlinePredictionLines, ConfirmedPicturesAreTheReplaysAndOwnKeysTakeEffectAtOnce) {
  const PredictedLine& line = GetParam();
  const Played played = PlayMatch(line.side, line.seed, line.latencyFrom, line.latencyTo, std::nullopt, 60,
                                  true, false, Budget, line.bursts);
  ASSERT_EQ(played.end.cause, programs::RunEnd::Cause::ProgramEnded);
  EXPECT_EQ(played.end.exitCode, 255) << "Ctrl-Break ends the game";
  ASSERT_GT(played.pictures.size(), 350u);
  EXPECT_GT(played.pictures.back().time, 60'000u);
  const auto replayFrom = std::chrono::steady_clock::now();
  const std::vector<online::PictureHash> replayed = Replay(played);
  const std::chrono::duration<double, std::milli> replayTook = std::chrono::steady_clock::now() - replayFrom;
  for (std::size_t i = 0; i < std::min(replayed.size(), played.pictures.size()); ++i) {
    ASSERT_EQ(replayed[i].time, played.pictures[i].time) << "checkpoint " << i;
    ASSERT_EQ(replayed[i].version, played.pictures[i].version) << "at " << replayed[i].time << " ms";
    ASSERT_EQ(replayed[i].hash, played.pictures[i].hash) << "at " << replayed[i].time << " ms";
  }
  ASSERT_EQ(replayed.size(), played.pictures.size());
  // It went back, and never further than the budget: the game runs no further ahead of
  // what both sides confirmed.
  ASSERT_FALSE(played.corrections.empty());
  std::uint64_t reach = 0, furthest = 0;
  for (const online::OnlinePlay::Correction& correction : played.corrections) {
    ASSERT_LE(correction.to, correction.at);
    EXPECT_LE(correction.at - correction.to, Budget);
    reach += correction.at - correction.to;
    furthest = std::max(furthest, correction.at - correction.to);
  }
  // Every key typed here reached the game by the end of the pause it was typed in.
  ASSERT_GT(played.keyTook.size(), 200u);
  for (std::size_t key = 0; key < played.keyTook.size(); ++key)
    EXPECT_LE(played.keyTook[key], ball_speed::LongestFrameDelay * Ms) << "key " << key;
  const Nanoseconds slowest = *std::max_element(played.keyTook.begin(), played.keyTook.end());
  const double meanTook =
      static_cast<double>(std::accumulate(played.keyTook.begin(), played.keyTook.end(), Nanoseconds{0})) /
      static_cast<double>(played.keyTook.size()) / static_cast<double>(Ms);
  std::vector<std::int64_t> gameTook = played.keyGameTook;
  std::sort(gameTook.begin(), gameTook.end());
  const double minutes = static_cast<double>(played.realTime) / (60'000.0 * Ms);
  EXPECT_EQ(played.reruns.size(), played.corrections.size()) << "one playing again for each correction";
  const auto rerunsTook =
      std::accumulate(played.reruns.begin(), played.reruns.end(), std::chrono::nanoseconds{0});
  const auto longestRerun = *std::max_element(played.reruns.begin(), played.reruns.end());
  std::printf(
      "%s: %zu corrections (%.0f a minute), back %.0f ms on average, %llu ms at most; "
      "own keys reached the game %.1f ms after typing on average, %lld ms at most "
      "(game time typing to effect: median %lld, 90%% %lld, at most %lld ms); the run took %.0f ms here, "
      "the replay of its whole timeline %.1f ms; a correction's playing again %.2f ms on average, %.2f at "
      "most\n",
      line.name, played.corrections.size(), static_cast<double>(played.corrections.size()) / minutes,
      static_cast<double>(reach) / static_cast<double>(played.corrections.size()),
      static_cast<unsigned long long>(furthest), meanTook, static_cast<long long>(slowest / Ms),
      static_cast<long long>(gameTook[gameTook.size() / 2]),
      static_cast<long long>(gameTook[gameTook.size() * 9 / 10]), static_cast<long long>(gameTook.back()),
      std::chrono::duration<double, std::milli>(played.cpu).count(), replayTook.count(),
      std::chrono::duration<double, std::milli>(rerunsTook).count() /
          static_cast<double>(played.reruns.size()),
      std::chrono::duration<double, std::milli>(longestRerun).count());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OnlinePredictionLines,
    testing::Values(PredictedLine{"CreatorOnAQuickLine", online::Side::Right, 11, 0, 2 * Ms, 0},
                    PredictedLine{"CreatorOnASlowJitteryLine", online::Side::Right, 12, 10 * Ms, 75 * Ms, 0},
                    PredictedLine{"GuestOnASlowJitteryLine", online::Side::Left, 13, 10 * Ms, 75 * Ms, 0},
                    PredictedLine{"CreatorWithBursts", online::Side::Right, 14, 20 * Ms, 60 * Ms, 100 * Ms},
                    PredictedLine{"GuestWithBursts", online::Side::Left, 15, 20 * Ms, 60 * Ms, 140 * Ms}),
    [](const testing::TestParamInfo<PredictedLine>& param) { return param.param.name; });

TEST(OnlinePrediction, InLockstepOwnKeysWaitForD) {
  // The measure above, taken on the same match played in lockstep: every key waits D of
  // game time (its real time may be less where the game catches up on the shared clock).
  const Played played = PlayMatch(online::Side::Right, 12, 10 * Ms, 75 * Ms, std::nullopt, 60, true);
  ASSERT_EQ(played.end.cause, programs::RunEnd::Cause::ProgramEnded);
  ASSERT_GT(played.keyTook.size(), 200u);
  EXPECT_TRUE(played.corrections.empty());
  for (std::size_t key = 0; key < played.keyTook.size(); ++key)
    EXPECT_GE(played.keyGameTook[key], played.delay) << "key " << key;
}

}  // namespace
