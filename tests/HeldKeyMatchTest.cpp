// A key held during a match, on the shared host console with the live host's keyboard fed
// SDL's key events: the paddle moves at the PC's repeat rate whatever repeats the desktop
// sends (none, a bare X server's, others slow and fast), and the repeats come wherever the
// game waits: in a pause, in a key wait, in a polling loop.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScriptedHost.h"
#include "match/MatchState.h"
#include "platform/Crt.h"
#include "platform/Surface.h"
#include "programs/InProcessRun.h"

namespace {

using scripted_host::Ms;
using scripted_host::Nanoseconds;
using scripted_host::ScriptedHost;
using sdl_events::KeyDown;
using sdl_events::KeyUp;
using sdl_events::Text;

// The desktop's own repeat of a held key: the first after `delayMs`, then `rate` a second.
struct DesktopRepeat {
  const char* name;
  friend void PrintTo(const DesktopRepeat& test, std::ostream* out) { *out << test.name; }
  int delayMs;  // 0: no repeats at all
  int rate;
};

// The PC's keystrokes for a key held `holdMs`: the press, then its repeats at 500 ms and
// every 1/10.9 s after.
int PcKeystrokes(int holdMs) {
  int count = 1;
  for (int n = 0; 500.0 + n * 1000.0 / 10.9 <= holdMs; ++n)
    ++count;
  return count;
}

// From the title screen to the serve of a match against the computer, by keys.
void ToComputerMatchServe(ScriptedHost& host) {
  host.Tap(100 * Ms, SDL_SCANCODE_SPACE, SDLK_SPACE, " ");
  host.Tap(200 * Ms, SDL_SCANCODE_DOWN);
  host.Tap(300 * Ms, SDL_SCANCODE_DOWN);
  host.Tap(400 * Ms, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "Vs Komputer"
  host.Tap(500 * Ms, SDL_SCANCODE_DOWN);
  host.Tap(600 * Ms, SDL_SCANCODE_RETURN, SDLK_RETURN);   // "Poziom 1"; the star field
  host.Tap(3500 * Ms, SDL_SCANCODE_RETURN, SDLK_RETURN);  // the serve
}

// Holds a key from `from` for `holdMs`, the desktop repeating it as it does, each repeat
// with the key's text if it has one.
void Hold(ScriptedHost& host, Nanoseconds from, int holdMs, const DesktopRepeat& desktop,
          SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers, const char* text) {
  host.At(from, [&host, scancode, symbol, modifiers, text] {
    host.Send({KeyDown(scancode, symbol, modifiers)});
    if (text) host.Send({Text(text)});
  });
  if (desktop.delayMs > 0) {
    for (double t = desktop.delayMs; t < holdMs; t += 1000.0 / desktop.rate) {
      host.At(from + static_cast<Nanoseconds>(t * Ms), [&host, scancode, symbol, modifiers, text] {
        host.Send({KeyDown(scancode, symbol, modifiers, true)});
        if (text) host.Send({Text(text)});
      });
    }
  }
  host.At(from + holdMs * Ms,
          [&host, scancode, symbol, modifiers] { host.Send({KeyUp(scancode, symbol, modifiers)}); });
}

class HeldKeyInAMatch : public testing::TestWithParam<DesktopRepeat> {};

// The person's paddle in a match against the computer moves 5 rows per keystroke of Down
// (or of P, whose code is Down's), whichever way the ball goes. Held for 1.5 s from shortly
// after the serve, it moves 12 times, down from rows 130-180 to 190-240; the ball is still
// far from it when the run stops.
TEST_P(HeldKeyInAMatch, MovesThePaddleAtThePcsRate) {
  constexpr int HoldMs = 1500;
  ASSERT_EQ(PcKeystrokes(HoldMs), 12);
  struct Key {
    SDL_Scancode scancode;
    SDL_Keycode symbol;
    std::uint16_t modifiers;
    const char* text;
  };
  for (const Key key : {Key{SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, nullptr},
                        Key{SDL_SCANCODE_P, SDLK_p, KMOD_LSHIFT, "P"}}) {
    platform::Surface surface;
    ScriptedHost host(surface.Frame(), 5500 * Ms);
    ToComputerMatchServe(host);
    Hold(host, 3600 * Ms, HoldMs, GetParam(), key.scancode, key.symbol, key.modifiers, key.text);
    const auto end = programs::RunInProcess(host, surface);
    ASSERT_EQ(end.cause, programs::RunEnd::Cause::EndReached);
    EXPECT_EQ(Match.RightPaddle.Y1, 130 + 5 * 12) << (key.text ? key.text : "Down");
    EXPECT_EQ(Match.RightPaddle.Y2, 180 + 5 * 12);
  }
}

// No repeats, a bare X server's, GNOME's and KDE's defaults, and others slow and fast.
INSTANTIATE_TEST_SUITE_P(Desktops, HeldKeyInAMatch,
                         testing::Values(DesktopRepeat{"None", 0, 0}, DesktopRepeat{"BareX", 660, 25},
                                         DesktopRepeat{"Gnome", 500, 30}, DesktopRepeat{"Kde", 600, 25},
                                         DesktopRepeat{"Slow", 1000, 5}, DesktopRepeat{"Fast", 200, 50},
                                         DesktopRepeat{"VeryFast", 150, 100}),
                         [](const testing::TestParamInfo<DesktopRepeat>& param) {
                           return std::string(param.param.name);
                         });

// The times (ms) at which the game's reads return, while Down is held from 0 for 1 s.
std::vector<double> ReadTimes(const std::function<std::uint8_t()>& read) {
  platform::Surface surface;
  ScriptedHost host(surface.Frame(), 3000 * Ms);
  Hold(host, 0, 1000, DesktopRepeat{"BareX", 660, 25}, SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, nullptr);
  std::vector<double> times;
  programs::RunInProcess(host, surface, [&] {
    for (;;) {
      const std::uint8_t code = read();
      if (code != 0) times.push_back(static_cast<double>(host.clock) / Ms);
    }
  });
  return times;
}

// The press and the PC's repeats before the release at 1 s.
std::vector<double> PcTimes() {
  std::vector<double> times{0};
  for (int n = 0; 500.0 + n * 1000.0 / 10.9 <= 1000; ++n)
    times.push_back(500.0 + n * 1000.0 / 10.9);
  return times;
}

void ExpectNear(const std::vector<double>& seen, const std::vector<double>& expected) {
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i], expected[i], 1e-6) << i;
}

TEST(HeldKeyOnTheHostConsole, AKeyWaitWakesForEachRepeat) {
  ExpectNear(ReadTimes([] { return platform::ReadKey(); }), PcTimes());
}

TEST(HeldKeyOnTheHostConsole, APollingLoopSeesEachRepeatWhenItComes) {
  ExpectNear(ReadTimes([] {
               while (!platform::KeyPressed()) {
               }
               return platform::ReadKey();
             }),
             PcTimes());
}

TEST(HeldKeyOnTheHostConsole, RepeatsComeDuringALongPause) {
  // One pause of 2 s: every repeat is typed at its time and waits in the key buffer.
  platform::Surface surface;
  ScriptedHost host(surface.Frame(), 3000 * Ms);
  Hold(host, 0, 1000, DesktopRepeat{"None", 0, 0}, SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, nullptr);
  std::string bytes;
  programs::RunInProcess(host, surface, [&] {
    platform::Delay(2000);
    EXPECT_EQ(host.clock, 2000 * Ms);
    while (platform::KeyPressed())
      bytes += std::to_string(platform::ReadKey()) + " ";
  });
  EXPECT_EQ(bytes, "0 80 0 80 0 80 0 80 0 80 0 80 0 80 ");
}

}  // namespace
