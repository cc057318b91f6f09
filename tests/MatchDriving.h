#pragma once
// What the match-kind tests share: a match run on the virtual console from its start, with
// the serves chosen through the time of day, a record of the match state at every frame's
// pause, and a player that types keys to strike the ball or to let it pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "ScratchDirectory.h"
#include "match/ComputerMatch.h"
#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "match/TwoPlayerMatch.h"
#include "platform/Random.h"
#include "platform/recording/ScriptReader.h"
#include "programs/InProcessRun.h"
#include "tools/randomplay/BallPath.h"
#include "tools/runner/ScriptRunner.h"

namespace match_driving {

// Which match a test plays.
enum class MatchKind : std::uint8_t { TwoPlayer, Computer };

struct Serve {
  bool towardLeft;
  bool downwards;
};

inline constexpr Serve RightUp{false, false};
inline constexpr Serve RightDown{false, true};
inline constexpr Serve LeftUp{true, false};
inline constexpr Serve LeftDown{true, true};

inline bool operator==(Serve a, Serve b) {
  return a.towardLeft == b.towardLeft && a.downwards == b.downwards;
}

// Each serve, and the ball's steps in the rally it starts.
struct ServeCase {
  const char* name;
  friend void PrintTo(const ServeCase& test, std::ostream* out) { *out << test.name; }
  Serve serve;
  std::int16_t stepX;
  std::int16_t stepY;
};

inline constexpr ServeCase ServeCases[] = {
    {"RightUp", RightUp, 5, 5},
    {"RightDown", RightDown, 5, -5},
    {"LeftUp", LeftUp, -5, 5},
    {"LeftDown", LeftDown, -5, -5},
};

// The serve drawn after Randomize at this time of day: 1 first sends the ball left, 1 then
// sends it down.
inline Serve ServeSeededAt(std::uint32_t timeOfDay) {
  platform::RandomGenerator generator;
  generator.Seed(timeOfDay);
  const bool towardLeft = generator.Next(2) == 1;
  const bool downwards = generator.Next(2) == 1;
  return {towardLeft, downwards};
}

// Names parameterised cases by their `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

inline constexpr std::uint32_t Noon = 12u * 3600u * 1000u;
inline constexpr std::uint32_t Day = 24u * 3600u * 1000u;

// The first time from `from` on at which a serve would come out as wanted.
inline std::uint64_t FirstTimeServing(std::uint32_t clockAtStart, std::uint64_t from, Serve wanted) {
  std::uint64_t time = from;
  while (!(ServeSeededAt(static_cast<std::uint32_t>((clockAtStart + time) % Day)) == wanted))
    ++time;
  return time;
}

// The match state in one frame's pause: after the frame's tests, before its ball step.
struct FrameState {
  std::uint64_t time;
  std::int16_t ballX;
  std::int16_t ballY;
  std::int16_t stepX;
  std::int16_t stepY;
  PaddleBar left;
  PaddleBar right;
  std::uint8_t leftTurn;
  std::int16_t frameDelay;
  std::int16_t hitCount;
  std::uint8_t leftScore;
  std::uint8_t rightScore;
};

// The ball's row when it reaches `column`, from the state in a frame's pause (whose step
// is still to come), bouncing at the court's rows as the frame does.
inline std::int16_t ArrivalRow(const FrameState& frame, int column) {
  return static_cast<std::int16_t>(randomplay::BallRowAtColumn(
      frame.ballX + frame.stepX, frame.ballY - frame.stepY, frame.stepX, frame.stepY, column));
}

// Keys that a player types in the frames' pauses: the side the ball travels toward steers
// its paddle's middle onto the ball's arrival row, two moves a frame, until `hits` hits
// have been made in the rally; from then on that side keeps its paddle far from the ball.
class Player {
 public:
  Player(MatchKind kind, bool playsLeft, bool playsRight, int hits)
      : kind_(kind), playsLeft_(playsLeft), playsRight_(playsRight), hits_(hits) {}

  void OnFrame(const FrameState& frame, platform::Console& console) {
    const int points = frame.leftScore + frame.rightScore;
    if (points != points_) {  // the rally's point: the next one starts without hits
      points_ = points;
      made_ = 0;
    } else if (frame.hitCount != hitCount_) {  // it changes only at a hit
      ++made_;
    }
    hitCount_ = frame.hitCount;
    // Past the paddles the ball is lost: no key then, so none is left waiting at the point.
    if (frame.ballX > court::RightHitColumn || frame.ballX < court::LeftHitColumn) return;
    const bool towardLeft = frame.stepX < 0;
    if (towardLeft ? !playsLeft_ : !playsRight_) return;
    const PaddleBar& paddle = towardLeft ? frame.left : frame.right;
    const int arrival = ArrivalRow(frame, towardLeft ? court::LeftHitColumn : court::RightHitColumn);
    // The middle row's range, from stop to stop, and the row between.
    constexpr int highest = court::PaddleTopStop + court::PaddleLength / 2;
    constexpr int lowest = court::PaddleBottomStop - court::PaddleLength / 2;
    int target = arrival < highest ? highest : (arrival > lowest ? lowest : arrival);
    if (made_ >= hits_) target = arrival < (highest + lowest) / 2 ? lowest : highest;
    int middle = paddle.Y1 + court::PaddleLength / 2;
    for (int move = 0; move < 2 && middle != target; ++move) {
      const bool up = target < middle;
      console.TypeKey(KeyFor(towardLeft, up));
      middle += up ? -court::PaddleStep : court::PaddleStep;
    }
  }

 private:
  platform::Keystroke KeyFor(bool left, bool up) const {
    if (left && kind_ == MatchKind::TwoPlayer) {
      return platform::Keystroke::Character(up ? platform::SmallLetterW : platform::SmallLetterS);
    }
    return platform::Keystroke::Extended(up ? platform::ScanCodeUp : platform::ScanCodeDown);
  }

  MatchKind kind_;
  bool playsLeft_;
  bool playsRight_;
  int hits_;
  int made_ = 0;
  int points_ = 0;
  std::int16_t hitCount_ = 0;
};

// A match from its start, with its script built up rally by rally. Every run replays the
// whole script on a fresh virtual console, so a test can look at the game where it waits
// and then add the keys that go on from there.
class MatchDriver {
 public:
  // `reach` is the computer's, as the level menu would have set it.
  MatchDriver(MatchKind kind, Serve first, std::int16_t reach = 150) : kind_(kind), reach_(reach) {
    const std::uint64_t serveTime = WaitTime();  // the star field's length: the clock does not change it
    const std::uint64_t offset = FirstTimeServing(Noon, serveTime, first) - serveTime;
    clockAtStart_ = Noon + static_cast<std::uint32_t>(offset);
    script.Clock(12, 0, 0, static_cast<unsigned>(offset));
  }

  using Prepare = std::function<void(harness::VirtualGame&)>;

  // Runs the match on the script so far. `prepare` runs after the game state is reset and
  // before the match starts; `onFrame` sees every frame's pause.
  std::unique_ptr<harness::VirtualGame> Run(
      const std::function<void(const FrameState&, platform::Console&)>& onFrame = {},
      const Prepare& prepare = {}) const {
    auto game = std::make_unique<harness::VirtualGame>(script);
    game->EnterGraphicsMode();
    platform::SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1);
    Match.ComputerReach = reach_;
    if (prepare) prepare(*game);
    if (onFrame) {
      harness::VirtualGame* running = game.get();
      game->console.SetClockObserver([running, onFrame](std::uint64_t from, std::uint64_t to) {
        // Frames are the only pauses of FrameDelay; waits for keys are ended by keys that
        // come at least 210 ms later or at once (see NextRally), so they never look like one.
        if (to - from != static_cast<std::uint64_t>(Match.FrameDelay)) return;
        onFrame(FrameState{from, Match.BallX, Match.BallY, Match.BallStepX, Match.BallStepY, Match.LeftPaddle,
                           Match.RightPaddle, Match.LeftTurn, Match.FrameDelay, Match.HitCount,
                           Match.LeftScore, Match.RightScore},
                running->console);
      });
    }
    handedBack_ = 0;
    finished_ = game->Run(
        [this] { handedBack_ = kind_ == MatchKind::TwoPlayer ? PlayTwoPlayerMatch() : PlayComputerMatch(); });
    return game;
  }

  // Runs the match and keeps the state of every frame's pause; a copy of `player`, fresh
  // for this run, plays along.
  std::unique_ptr<harness::VirtualGame> Record(std::vector<FrameState>& frames,
                                               const Player* player = nullptr) const {
    frames.clear();
    auto playing = player ? std::make_shared<Player>(*player) : nullptr;
    return Run([&frames, playing](const FrameState& frame, platform::Console& console) {
      frames.push_back(frame);
      if (playing) playing->OnFrame(frame, console);
    });
  }

  bool Finished() const { return finished_; }
  // The key byte the match handed back when it returned; 0 while it has not.
  std::uint8_t HandedBackKey() const { return handedBack_; }

  // When the game, on the script so far, waits for a key and none is left.
  std::uint64_t WaitTime(const Player* player = nullptr) const {
    std::vector<FrameState> frames;
    auto game = Record(frames, player);
    EXPECT_TRUE(game->WaitingForKey());
    return game->stopped ? game->stopped->time : 0;
  }

  MatchDriver& Press(std::uint64_t time, std::initializer_list<std::string_view> names) {
    script.Press(time, names);
    return *this;
  }
  MatchDriver& Key(std::uint64_t time, std::initializer_list<int> codes) {
    script.Key(time, codes);
    return *this;
  }
  // Enter at the moment the game waits for it.
  std::uint64_t ServeNow(const Player* player = nullptr) {
    const std::uint64_t time = WaitTime(player);
    Press(time, {"Enter"});
    return time;
  }
  // After a point: `key` at the first time at least 210 ms after the point that serves
  // `next` (longer than any frame's pause), then Enter. Returns that time.
  std::uint64_t NextRally(Serve next, std::string_view key = "Space", const Player* player = nullptr) {
    const std::uint64_t time = FirstTimeServing(clockAtStart_, WaitTime(player) + 210, next);
    Press(time, {key, "Enter"});
    return time;
  }
  MatchDriver& End(std::uint64_t time) {
    script.End(time);
    return *this;
  }

  std::uint32_t ClockAtStart() const { return clockAtStart_; }

  harness::Script script;

 private:
  MatchKind kind_;
  std::int16_t reach_;
  std::uint32_t clockAtStart_ = Noon;
  mutable bool finished_ = false;
  mutable std::uint8_t handedBack_ = 0;
};

// A whole-match script of tests/scripts played from the program's start, once by the
// runner (its snapshots in a directory of their own) and once more on a surface the test
// can look at. The result is the runner's; the game state is as the run left it.
struct ScriptPlay {
  runner::RunResult result;
  std::unique_ptr<platform::Surface> surface;
};

inline ScriptPlay PlayScriptFile(const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(PALETKI_SOURCE_DIR) / "tests" / "scripts" / name;
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const platform::recording::ScriptReading reading = platform::recording::ParseScript(text, name);
  EXPECT_FALSE(reading.error) << (reading.error ? platform::recording::DescribeError(*reading.error, name)
                                                : "");
  ScriptPlay play;
  {
    const scratch::ScratchDirectory snaps("paletki-" + name);
    play.result = runner::RunScript(reading.script, {snaps.Path(), true});
  }

  platform::VirtualConsole console(reading.script.timeline);
  play.surface = std::make_unique<platform::Surface>();
  programs::RunInProcess(console, *play.surface);
  return play;
}

}  // namespace match_driving
