// The web host's key repeat on a hand-moved clock: the PC keyboard's pace (first repeat
// 500 ms after the press, then 10.9 a second), only the last key pressed repeats, and a
// release or another key stops it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/web/Typematic.h"

namespace {

using platform::Keystroke;
using platform::web::Nanoseconds;
using platform::web::Typematic;

constexpr Nanoseconds Ms = 1'000'000;

std::vector<int> Due(Typematic& typematic, Nanoseconds now) {
  std::vector<int> codes;
  typematic.TakeDue(
      now, [&codes](const Keystroke& key) { codes.push_back(key.extended ? key.scanCode : key.code); });
  return codes;
}

TEST(WebTypematic, RepeatsAtThePcKeyboardsPace) {
  Typematic typematic;
  typematic.Pressed("KeyW", Keystroke::Character('w'), 1000 * Ms);
  EXPECT_TRUE(Due(typematic, 1499 * Ms).empty());
  EXPECT_EQ(typematic.NextRepeat(), 1500 * Ms);
  EXPECT_EQ(Due(typematic, 1500 * Ms), std::vector<int>{'w'});
  // In the second after the first repeat, ten more at 10.9 a second; the next is due
  // 11 x 91.74 ms = 1009.2 ms after the first.
  EXPECT_EQ(Due(typematic, 2500 * Ms).size(), 10u);
  EXPECT_TRUE(Due(typematic, 2509 * Ms).empty());
  EXPECT_EQ(Due(typematic, 2510 * Ms).size(), 1u);
  // Counted from the first repeat, so the pace does not drift: 109 repeats take 10 s.
  Typematic longHold;
  longHold.Pressed("KeyW", Keystroke::Character('w'), 0);
  EXPECT_EQ(Due(longHold, 500 * Ms + 10'000 * Ms - 1).size(), 109u);
  EXPECT_EQ(Due(longHold, 500 * Ms + 10'000 * Ms).size(), 1u);
}

TEST(WebTypematic, OnlyTheLastKeyPressedRepeatsUntilReleased) {
  Typematic typematic;
  typematic.Pressed("KeyW", Keystroke::Character('w'), 0);
  typematic.Pressed("ArrowUp", Keystroke::Extended(72), 200 * Ms);
  EXPECT_EQ(Due(typematic, 700 * Ms), std::vector<int>{72});
  // Releasing the key that no longer repeats changes nothing.
  typematic.Released("KeyW");
  EXPECT_EQ(Due(typematic, 800 * Ms).size(), 1u);
  typematic.Released("ArrowUp");
  EXPECT_FALSE(typematic.NextRepeat().has_value());
  EXPECT_TRUE(Due(typematic, 5000 * Ms).empty());
}

TEST(WebTypematic, AKeyThatTypesNothingStopsTheRepeat) {
  Typematic typematic;
  typematic.Pressed("KeyS", Keystroke::Character('s'), 0);
  typematic.Pressed("ShiftLeft", std::nullopt, 100 * Ms);
  EXPECT_FALSE(typematic.NextRepeat().has_value());
  EXPECT_TRUE(Due(typematic, 2000 * Ms).empty());
}

TEST(WebTypematic, LosingTheKeyboardStopsTheRepeat) {
  Typematic typematic;
  typematic.Pressed("ArrowDown", Keystroke::Extended(80), 0);
  EXPECT_EQ(Due(typematic, 600 * Ms).size(), 2u);
  typematic.ReleasedAll();
  EXPECT_TRUE(Due(typematic, 5000 * Ms).empty());
}

}  // namespace
