// The web host's key repeat, the browser's key events through the shared keyboard on a
// hand-moved clock: the PC keyboard's pace (first repeat 500 ms after the press, then 10.9
// a second), only the last key pressed repeats, and a release or another key stops it; the
// browser's own repeats count for nothing.
#include <gtest/gtest.h>

#include <string>

#include "RecordingConsole.h"
#include "platform/host/HostKeys.h"
#include "platform/web/BrowserKeys.h"

namespace {

using platform::host::Nanoseconds;
using platform::web::BrowserKey;
using platform::web::HandleKeyDown;
using platform::web::HandleKeyUp;
using platform::web::KeyAction;

constexpr Nanoseconds Ms = 1'000'000;

struct WebKeys {
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};

  KeyAction Down(BrowserKey key, Nanoseconds now) { return HandleKeyDown(key, keys, now); }
  void Up(std::string_view code) { HandleKeyUp(code, keys); }
  std::string Read(Nanoseconds now) {
    keys.TypeDueRepeats(now);
    return console.Read();
  }
};

TEST(WebKeyRepeat, RepeatsAtThePcKeyboardsPace) {
  WebKeys web;
  EXPECT_EQ(web.Down({"KeyW", "w"}, 1000 * Ms), KeyAction::Type);
  EXPECT_EQ(web.Read(1499 * Ms), "119");
  EXPECT_EQ(web.keys.NextRepeat(), 1500 * Ms);
  EXPECT_EQ(web.Read(1500 * Ms), "119");
  // In the second after the first repeat, ten more at 10.9 a second; the next is due
  // 11 x 91.74 ms = 1009.2 ms after the first.
  EXPECT_EQ(web.Read(2500 * Ms), "119 119 119 119 119 119 119 119 119 119");
  EXPECT_EQ(web.Read(2509 * Ms), "");
  EXPECT_EQ(web.Read(2510 * Ms), "119");
  // Counted from the first repeat, so the pace does not drift: 109 repeats take 10 s (the
  // host looking every 50 ms, as a waiting game's host does at the least).
  WebKeys longHold;
  longHold.Down({"KeyW", "w"}, 0);
  longHold.Read(0);
  std::size_t repeats = 0;
  for (Nanoseconds t = 50 * Ms; t < 10'500 * Ms; t += 50 * Ms) {
    const std::string bytes = longHold.Read(t);
    for (std::size_t at = bytes.find("119"); at != std::string::npos; at = bytes.find("119", at + 1))
      ++repeats;
  }
  EXPECT_EQ(repeats, 109u);
  EXPECT_EQ(longHold.Read(10'500 * Ms - 1), "");
  EXPECT_EQ(longHold.Read(10'500 * Ms), "119");
}

TEST(WebKeyRepeat, TheBrowsersRepeatsGiveNothing) {
  WebKeys web;
  web.Down({"ArrowDown", "ArrowDown"}, 0);
  for (Nanoseconds t = 500 * Ms; t < 1000 * Ms; t += 33 * Ms) {
    EXPECT_EQ(web.Down({"ArrowDown", "ArrowDown", false, false, false, true}, t), KeyAction::Held);
  }
  // The press and the PC's repeats at 500, 592, 683, 775, 867 and 959 ms.
  EXPECT_EQ(web.Read(1000 * Ms), "0 80 0 80 0 80 0 80 0 80 0 80 0 80");
}

TEST(WebKeyRepeat, OnlyTheLastKeyPressedRepeatsUntilReleased) {
  WebKeys web;
  web.Down({"KeyW", "w"}, 0);
  web.Down({"ArrowUp", "ArrowUp"}, 200 * Ms);
  EXPECT_EQ(web.Read(700 * Ms), "119 0 72 0 72");
  // Releasing the key that no longer repeats changes nothing.
  web.Up("KeyW");
  EXPECT_EQ(web.Read(800 * Ms), "0 72");
  web.Up("ArrowUp");
  EXPECT_FALSE(web.keys.NextRepeat().has_value());
  EXPECT_EQ(web.Read(5000 * Ms), "");
}

TEST(WebKeyRepeat, AKeyThatTypesNothingStopsTheRepeat) {
  for (const BrowserKey& other : {BrowserKey{"ShiftLeft", "Shift", false, false, false, false, true},
                                  BrowserKey{"ControlLeft", "Control", true}, BrowserKey{"F12", "F12"}}) {
    WebKeys web;
    web.Down({"KeyS", "s"}, 0);
    EXPECT_EQ(web.Down(other, 100 * Ms), KeyAction::Browser) << other.code;
    EXPECT_FALSE(web.keys.NextRepeat().has_value()) << other.code;
    EXPECT_EQ(web.Read(2000 * Ms), "115") << other.code;
  }
}

TEST(WebKeyRepeat, LosingTheKeyboardStopsTheRepeat) {
  WebKeys web;
  web.Down({"ArrowDown", "ArrowDown"}, 0);
  EXPECT_EQ(web.Read(600 * Ms), "0 80 0 80 0 80");
  web.keys.KeyboardLost();
  EXPECT_EQ(web.Read(5000 * Ms), "");
}

}  // namespace
