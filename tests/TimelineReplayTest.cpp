// The shared host console's timeline is exact: the real game on the host console, with the
// live keyboard fed key events at arbitrary times (in pauses, in key waits, in polling
// loops, bursts past the key buffer's 15 keys, held keys repeating), and the runner's
// virtual console replaying the timeline that the host kept show the same picture at every
// point where the host showed one, and end the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ScriptedHost.h"
#include "platform/Crt.h"
#include "platform/FrameHash.h"
#include "platform/InputTimeline.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "platform/recording/ShownPictures.h"
#include "programs/InProcessRun.h"

namespace {

using scripted_host::Ms;
using scripted_host::Nanoseconds;
using scripted_host::ScriptedHost;
using sdl_events::KeyDown;
using sdl_events::KeyUp;
using sdl_events::Text;

// An input as it was delivered: its time and how many of its keys did not fit.
struct Delivery {
  std::uint64_t time;
  std::size_t dropped;
  friend bool operator==(const Delivery&, const Delivery&) = default;
};

// The timeline as the host adds to it, and its deliveries.
struct Recorder : platform::InputTimeline::Observer {
  platform::VirtualTimeline timeline;
  std::vector<Delivery> deliveries;
  void InputAdded(const platform::TimedInput& input) override { timeline.inputs.push_back(input); }
  void InputDelivered(const platform::TimedInput& input, std::size_t keysDropped) override {
    deliveries.push_back({input.time, keysDropped});
  }
};

// The runner's console, hearing of its deliveries.
class ReplayConsole : public platform::VirtualConsole {
 public:
  using VirtualConsole::VirtualConsole;
  std::vector<Delivery> deliveries;

 protected:
  void OnInputDelivered(const platform::TimedInput& input, std::size_t keysDropped) override {
    deliveries.push_back({input.time, keysDropped});
  }
};

std::size_t Dropped(const std::vector<Delivery>& deliveries) {
  std::size_t dropped = 0;
  for (const Delivery& delivery : deliveries)
    dropped += delivery.dropped;
  return dropped;
}

struct Key {
  SDL_Scancode scancode;
  SDL_Keycode symbol;
  const char* text;
};
constexpr Key Space{SDL_SCANCODE_SPACE, SDLK_SPACE, " "};
constexpr Key Enter{SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr};
constexpr Key Escape{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, nullptr};
constexpr Key Up{SDL_SCANCODE_UP, SDLK_UP, nullptr};
constexpr Key Down{SDL_SCANCODE_DOWN, SDLK_DOWN, nullptr};
constexpr Key W{SDL_SCANCODE_W, SDLK_w, "w"};
constexpr Key S{SDL_SCANCODE_S, SDLK_s, "s"};
constexpr Key X{SDL_SCANCODE_X, SDLK_x, "x"};

// A person's session, made up from a seed: to a match of either kind, a burst of keys during
// the star field, then keys at random: taps, held keys, bursts, now and then Escape.
class Session {
 public:
  Session(ScriptedHost& host, unsigned seed) : host_(host), random_(seed) {}

  void Plan(Nanoseconds length) {
    Nanoseconds t = Around(300);
    Tap(t, Space);
    const bool computer = Chance(2);
    for (int i = 0; i < (computer ? 2 : 1); ++i)
      Tap(t += Around(150), Down);
    Tap(t += Around(150), Enter);
    if (computer) {
      Tap(t += Around(300), Down);
      Tap(t += Around(150), Enter);
    }
    // The star field: a burst of 20 keys in one go, more than the key buffer holds.
    Burst(t += Around(1000), X, 20);
    Tap(t += Around(2000), Enter);
    const Key keys[] = {Up, Down, W, S, X, Enter, Space};
    while (t < length) {
      t += Around(250);
      const Key& key = keys[Pick(std::size(keys))];
      if (Chance(5)) {
        Hold(t, key, Around(1500));
      } else if (Chance(30)) {
        Burst(t, key, 17);
      } else if (Chance(40)) {
        Tap(t, Escape);
      } else {
        Tap(t, key);
      }
    }
  }

 private:
  Nanoseconds Around(int ms) { return static_cast<Nanoseconds>(Pick(2 * ms) + 1) * Ms + Pick(1000) * 1000; }
  bool Chance(int oneIn) { return Pick(oneIn) == 0; }
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  void Tap(Nanoseconds time, const Key& key) { host_.Tap(time, key.scancode, key.symbol, key.text); }
  void Burst(Nanoseconds time, const Key& key, int count) {
    for (int i = 0; i < count; ++i)
      Tap(time, key);
  }
  void Hold(Nanoseconds time, const Key& key, Nanoseconds length) {
    ScriptedHost& host = host_;
    host.At(time, [&host, key] {
      host.Send({KeyDown(key.scancode, key.symbol)});
      if (key.text) host.Send({Text(key.text)});
    });
    host.At(time + length, [&host, key] { host.Send({KeyUp(key.scancode, key.symbol)}); });
  }

  ScriptedHost& host_;
  std::mt19937 random_;
};

// When a key is stamped, by what the game does when it comes.
struct StampCase {
  const char* name;
  int keyAtMs;                // when the key comes
  std::function<void()> run;  // what the game does
  std::uint64_t stamp;        // the key's game time
  std::uint64_t readAt;       // the game time when the game has it
};

void PrintTo(const StampCase& c, std::ostream* out) {
  *out << c.name;
}

class HostTimelineStamp : public testing::TestWithParam<StampCase> {};

TEST_P(HostTimelineStamp, IsWhereTheVirtualConsoleWouldTakeTheKey) {
  const StampCase& c = GetParam();
  platform::Surface surface;
  ScriptedHost host(surface.Frame(), 5000 * Ms);
  Recorder recorder;
  host.SetTimelineObserver(&recorder);
  host.Tap(c.keyAtMs * Ms, X.scancode, X.symbol, X.text);
  std::optional<std::uint64_t> readAt;
  programs::RunInProcess(host, surface, [&] {
    c.run();
    platform::ReadKey();
    readAt = host.GameTime();
  });
  ASSERT_EQ(recorder.timeline.inputs.size(), 1u);
  EXPECT_EQ(recorder.timeline.inputs[0].time, c.stamp);
  EXPECT_EQ(readAt, c.readAt);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, HostTimelineStamp,
    testing::Values(
        // In a pause: at the pause's end, where the game next looks.
        StampCase{"InAPause", 30, [] { platform::Delay(50); }, 50, 50},
        StampCase{"InTheSecondPause", 70,
                  [] {
                    platform::Delay(50);
                    platform::Delay(50);
                  },
                  100, 100},
        // In a key wait: when it came, and the clock goes there.
        StampCase{"InAKeyWait", 130, [] {}, 130, 130},
        StampCase{"InAKeyWaitAfterAPause", 130, [] { platform::Delay(50); }, 130, 130},
        // In a polling loop: the same.
        StampCase{"InAPollingLoop", 250,
                  [] {
                    while (!platform::KeyPressed()) {
                    }
                  },
                  250, 250},
        // Taken in by a poll that does not wait: a millisecond on, held for the next move of
        // the clock; a spinning poll then moves it there at once.
        StampCase{"WhileTheGameRuns", 0, [] { EXPECT_FALSE(platform::KeyPressed()); }, 1, 1},
        StampCase{"WhileTheGameRunsThenAPause", 0,
                  [] {
                    EXPECT_FALSE(platform::KeyPressed());
                    platform::Delay(20);
                  },
                  1, 20}),
    [](const testing::TestParamInfo<StampCase>& param) { return std::string(param.param.name); });

class TimelineReplay : public testing::TestWithParam<unsigned> {};

TEST_P(TimelineReplay, ShowsEveryPictureTheHostShowed) {
  constexpr Nanoseconds Length = 60'000 * Ms;
  platform::Surface surface;
  ScriptedHost host(surface.Frame(), Length, 9 * 3600 * 1000 + GetParam());
  host.runningCost = 300'000;  // ns: keys come while the game runs, too
  Recorder recorder;
  host.SetTimelineObserver(&recorder);
  std::vector<platform::recording::ShownPicture> shown;
  host.SetPictureObserver([&shown](std::uint64_t gameTime, const platform::FrameBuffer& screen) {
    shown.push_back({gameTime, screen.Version(), platform::HashFrame(screen)});
  });
  Session(host, GetParam()).Plan(Length);
  const programs::RunEnd live = programs::RunInProcess(host, surface);

  platform::VirtualTimeline timeline = recorder.timeline;
  timeline.clockAtStart = host.ClockAtStart();
  if (live.cause == programs::RunEnd::Cause::EndReached) {
    timeline.endTime = host.GameTime();
    if (!timeline.inputs.empty()) timeline.endTime = std::max(*timeline.endTime, timeline.inputs.back().time);
  }
  platform::Surface replaySurface;
  ReplayConsole replay(timeline);
  platform::recording::PictureFollower follower(shown, replaySurface.Frame());
  replay.SetClockObserver([&](std::uint64_t from, std::uint64_t) { follower.At(from); });
  replay.SetPollObserver([&] { follower.At(replay.Now()); });
  const programs::RunEnd end = programs::RunInProcess(replay, replaySurface);

  ASSERT_GT(shown.size(), 500u);
  ASSERT_GT(recorder.timeline.inputs.size(), 150u);
  // The burst during the star field alone is five keys too many.
  ASSERT_GE(Dropped(recorder.deliveries), 5u);
  const auto first = follower.FirstDifference();
  ASSERT_FALSE(first) << "picture " << *first << " of " << shown.size() << " at game time "
                      << shown[*first].gameTime << " ms, version " << shown[*first].version << ": the host's "
                      << std::hex << shown[*first].hash << ", the replay's "
                      << follower.Hashes()[*first].value_or(0);
  // The same keys were delivered at the same times, and the same ones dropped; the replay
  // may go a little further, to the last key's time.
  ASSERT_GE(replay.deliveries.size(), recorder.deliveries.size());
  replay.deliveries.resize(recorder.deliveries.size());
  EXPECT_EQ(replay.deliveries, recorder.deliveries);
  EXPECT_EQ(end.cause == programs::RunEnd::Cause::ProgramEnded,
            live.cause == programs::RunEnd::Cause::ProgramEnded);
  EXPECT_EQ(end.exitCode, live.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Sessions, TimelineReplay, testing::Range(1u, 13u));

}  // namespace
