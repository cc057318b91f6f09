// The shared keyboard's rules beyond the key table: what a repeat types; the host's own
// keys; Alt with keypad digits. Which key repeats and what ends it is KeyAdaptersTest's,
// through every host's keys.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "KeystrokeText.h"
#include "platform/host/PcKeyboard.h"

namespace {

using keystroke_text::Bytes;
using platform::Keystroke;
using platform::host::HostAction;
using platform::host::KeyModifiers;
using platform::host::Nanoseconds;
using platform::host::PcKey;
using platform::host::PcKeyboard;

// Times handed to the keyboard are in nanoseconds, so a test writes 600 * Ms for 600 milliseconds.
constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;
constexpr KeyModifiers Plain{};
constexpr KeyModifiers Shift{.shift = true};
constexpr KeyModifiers Alt{.alt = true};
constexpr KeyModifiers AltNumLock{.alt = true, .numLock = true};

// Every repeat the keyboard gives up to `now`.
std::string RepeatsUntil(PcKeyboard& keyboard, Nanoseconds now) {
  std::vector<Keystroke> keys;
  // Each call hands over one due repeat, and an empty result ends the loop. Several repeats that
  // have fallen due by `now` are therefore collected in one go.
  while (const auto key = keyboard.TakeDueRepeat(now))
    keys.push_back(*key);
  return Bytes(keys);
}

// Keeps just the typed key and drops the action. A press that types nothing compares equal to an
// empty string.
std::string Press(PcKeyboard& keyboard, PcKey key, KeyModifiers modifiers,
                  std::optional<std::uint8_t> character, Nanoseconds now) {
  return Bytes(keyboard.Press(key, modifiers, character, now).key);
}

TEST(PcKeyboard, ARepeatTypesWhatThePressTyped) {
  PcKeyboard keyboard;
  // 72 is the ASCII code of 'H'. The two repeats due by 600 ms must carry the shifted character,
  // not the 104 of 'h'.
  EXPECT_EQ(Press(keyboard, PcKey::H, Shift, 'H', 0), "72");
  EXPECT_EQ(RepeatsUntil(keyboard, 600 * Ms), "72, 72");
}

struct HostKeyCase {
  const char* name;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
  // of its raw bytes.
  friend void PrintTo(const HostKeyCase& test, std::ostream* out) { *out << test.name; }
  PcKey key;
  KeyModifiers modifiers;
  HostAction action;
};

class PcKeyboardHostKeys : public testing::TestWithParam<HostKeyCase> {};

// The host's keys act and type nothing, neither at once nor while held.
TEST_P(PcKeyboardHostKeys, ActWithoutTyping) {
  const HostKeyCase& c = GetParam();
  PcKeyboard keyboard;
  const auto down = keyboard.Press(c.key, c.modifiers, std::nullopt, 0);
  EXPECT_EQ(down.action, c.action);
  EXPECT_FALSE(down.key);
  // Three seconds is well past the time at which the H key above has repeated, so an empty result
  // means that no repeat was started.
  EXPECT_EQ(RepeatsUntil(keyboard, 3000 * Ms), "");
  // The key has not been released since the first press. This second press, with the last argument
  // true, must give no action, or holding F11 would keep switching the screen back and forth.
  EXPECT_EQ(keyboard.Press(c.key, c.modifiers, std::nullopt, 700 * Ms, true).action, HostAction::None);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, PcKeyboardHostKeys,
    testing::Values(HostKeyCase{"F11", PcKey::F11, Plain, HostAction::ToggleFullScreen},
                    HostKeyCase{"ShiftF11", PcKey::F11, Shift, HostAction::ToggleFullScreen},
                    HostKeyCase{"AltEnter", PcKey::Enter, Alt, HostAction::ToggleFullScreen},
                    HostKeyCase{"AltKeypadEnter", PcKey::KeypadEnter, Alt, HostAction::ToggleFullScreen},
                    HostKeyCase{"CtrlPause", PcKey::Pause, KeyModifiers{.ctrl = true}, HostAction::CtrlBreak},
                    HostKeyCase{"CtrlScrollLock", PcKey::ScrollLock, KeyModifiers{.ctrl = true},
                                HostAction::CtrlBreak}),
    [](const testing::TestParamInfo<HostKeyCase>& param) { return std::string(param.param.name); });

// Enter needs Alt, and Pause and Scroll Lock need Ctrl, before they act for the host. Shift does
// not stand in for Ctrl.
TEST(PcKeyboard, EnterAndPauseAloneAreNoHostKeys) {
  PcKeyboard keyboard;
  EXPECT_EQ(keyboard.Press(PcKey::Enter, Plain, std::nullopt, 0).action, HostAction::None);
  EXPECT_EQ(keyboard.Press(PcKey::Pause, Plain, std::nullopt, 0).action, HostAction::None);
  EXPECT_EQ(keyboard.Press(PcKey::ScrollLock, Shift, std::nullopt, 0).action, HostAction::None);
}

// Alt held, digits on the keypad, Alt let go: the character of that decimal code.
struct AltCodeCase {
  const char* name;
  friend void PrintTo(const AltCodeCase& test, std::ostream* out) { *out << test.name; }
  std::vector<PcKey> digits;
  KeyModifiers modifiers;
  // The expected text of the keystroke that letting go of Alt returns; empty when nothing is
  // typed.
  const char* bytes;
};

class PcKeyboardAltCodes : public testing::TestWithParam<AltCodeCase> {};

TEST_P(PcKeyboardAltCodes, TypeTheCodeWhenAltIsLetGo) {
  const AltCodeCase& c = GetParam();
  PcKeyboard keyboard;
  Nanoseconds now = 0;
  // Pressing Alt types nothing by itself; the digits that follow are gathered until it is
  // released.
  EXPECT_EQ(Press(keyboard, PcKey::LeftAlt, c.modifiers, std::nullopt, now), "");
  for (PcKey digit : c.digits) {
    now += 100 * Ms;
    EXPECT_EQ(Press(keyboard, digit, c.modifiers, std::nullopt, now), "");
    // Held a long time, a digit neither types nor counts again.
    EXPECT_EQ(RepeatsUntil(keyboard, now + 2000 * Ms), "");
    keyboard.Release(digit);
  }
  // The release returns the gathered keystroke. For Keypad6 and then Keypad5 that is 6 * 10 + 5 =
  // 65.
  EXPECT_EQ(Bytes(keyboard.Release(PcKey::LeftAlt)), c.bytes);
  // Once only.
  keyboard.Press(PcKey::LeftAlt, c.modifiers, std::nullopt, now);
  // A second Alt press without digits must come back empty, which shows that the first release
  // cleared the gathered code.
  EXPECT_EQ(Bytes(keyboard.Release(PcKey::LeftAlt)), "");
}

// Codes wrap at 256: 312 - 256 = 56, while 256 itself becomes 0. Zero types nothing, just as when
// no digit was pressed. Leading zeros add nothing to the value, so 0, 0, 7 gives 7, and Num Lock
// makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Codes, PcKeyboardAltCodes,
    testing::Values(AltCodeCase{"SixtyFive", {PcKey::Keypad6, PcKey::Keypad5}, Alt, "65"},
                    AltCodeCase{"WithNumLock", {PcKey::Keypad6, PcKey::Keypad5}, AltNumLock, "65"},
                    AltCodeCase{"Thirteen", {PcKey::Keypad1, PcKey::Keypad3}, Alt, "13"},
                    AltCodeCase{"LeadingZeros", {PcKey::Keypad0, PcKey::Keypad0, PcKey::Keypad7}, Alt, "7"},
                    AltCodeCase{
                        "Above255WrapsAround", {PcKey::Keypad3, PcKey::Keypad1, PcKey::Keypad2}, Alt, "56"},
                    AltCodeCase{"TwoFiftySix", {PcKey::Keypad2, PcKey::Keypad5, PcKey::Keypad6}, Alt, ""},
                    AltCodeCase{"Zero", {PcKey::Keypad0}, Alt, ""}, AltCodeCase{"NoDigits", {}, Alt, ""}),
    [](const testing::TestParamInfo<AltCodeCase>& param) { return std::string(param.param.name); });

TEST(PcKeyboard, AnotherKeyWithAltDropsTheKeypadCode) {
  PcKeyboard keyboard;
  keyboard.Press(PcKey::RightAlt, Alt, std::nullopt, 0);
  keyboard.Press(PcKey::Keypad6, Alt, std::nullopt, 0);
  // Alt+W types a two-byte key, a zero followed by W's scan code 17, and not the character 'w'
  // passed in. It also discards the 6 gathered so far, so letting go of Alt below returns nothing.
  EXPECT_EQ(Press(keyboard, PcKey::W, Alt, 'w', 0), "0 17");
  EXPECT_EQ(Bytes(keyboard.Release(PcKey::RightAlt)), "");
}

TEST(PcKeyboard, KeypadDigitsWithoutAltTypeAtOnce) {
  PcKeyboard keyboard;
  // 54 is the ASCII code of '6'. Without Alt the digit is typed by the press, and its release has
  // nothing left to give.
  EXPECT_EQ(Press(keyboard, PcKey::Keypad6, KeyModifiers{.numLock = true}, '6', 0), "54");
  EXPECT_EQ(Bytes(keyboard.Release(PcKey::Keypad6)), "");
}

}  // namespace
