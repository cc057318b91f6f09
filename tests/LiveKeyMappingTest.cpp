// The live host's key stream: which host keys give which bytes, and which never reach the game.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/live/KeyMapping.h"

namespace {

using platform::Keystroke;
using platform::live::KeyAction;
using platform::live::TranslateKeyDown;
using platform::live::TranslateText;

// One key press that types, with the bytes it must give. An arrow is written as code 0 with its
// number in scanCode, such as 0 and 72 for Up; Enter is 13 with -1. The cases fill the fields by
// position, so their order here must match the tables.
struct KeyCase {
  const char* name;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in a
  // failure; without it the struct would be dumped as raw bytes.
  friend void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }
  SDL_Scancode scancode;
  std::uint16_t modifiers;
  int code;      // the first byte
  int scanCode;  // the second byte, or -1 for a one-byte key
};

class LiveKeyMappingTyped : public testing::TestWithParam<KeyCase> {};

// The third argument of TranslateKeyDown marks an auto-repeat, so false makes each case a first
// press.
TEST_P(LiveKeyMappingTyped, GivesTheKeysBytes) {
  const KeyCase& c = GetParam();
  const auto down = TranslateKeyDown(c.scancode, c.modifiers, false);
  // Stops the case on any other action, so the key's fields are read only for a press that types.
  ASSERT_EQ(down.action, KeyAction::Type);
  EXPECT_EQ(down.key.code, c.code);
  // The sign of scanCode doubles as the expected flag: 72 demands an extended key, -1 a plain one.
  // A one-byte key that comes back as extended therefore fails too.
  EXPECT_EQ(down.key.extended, c.scanCode >= 0);
  if (c.scanCode >= 0) {
    EXPECT_EQ(down.key.scanCode, c.scanCode);
  }
}

// Shift leaves the arrow's 0 72 unchanged, and keypad Enter gives 13 even with Num Lock on.
// Without KMOD_NUM the keypad gives the bytes of the navigation keys, so KP_8 matches Up. The
// lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, LiveKeyMappingTyped,
    testing::Values(KeyCase{"Up", SDL_SCANCODE_UP, KMOD_NONE, 0, 72},
                    KeyCase{"Down", SDL_SCANCODE_DOWN, KMOD_NONE, 0, 80},
                    KeyCase{"Left", SDL_SCANCODE_LEFT, KMOD_NONE, 0, 75},
                    KeyCase{"Right", SDL_SCANCODE_RIGHT, KMOD_NONE, 0, 77},
                    KeyCase{"Home", SDL_SCANCODE_HOME, KMOD_NONE, 0, 71},
                    KeyCase{"End", SDL_SCANCODE_END, KMOD_NONE, 0, 79},
                    KeyCase{"PageUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, 0, 73},
                    KeyCase{"PageDown", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 0, 81},
                    KeyCase{"Insert", SDL_SCANCODE_INSERT, KMOD_NONE, 0, 82},
                    KeyCase{"Delete", SDL_SCANCODE_DELETE, KMOD_NONE, 0, 83},
                    KeyCase{"F1", SDL_SCANCODE_F1, KMOD_NONE, 0, 59},
                    KeyCase{"F5", SDL_SCANCODE_F5, KMOD_NONE, 0, 63},
                    KeyCase{"F10", SDL_SCANCODE_F10, KMOD_NONE, 0, 68},
                    KeyCase{"ShiftedArrow", SDL_SCANCODE_UP, KMOD_LSHIFT, 0, 72},
                    KeyCase{"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, 13, -1},
                    KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, 13, -1},
                    KeyCase{"Escape", SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, -1},
                    KeyCase{"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, -1},
                    KeyCase{"Tab", SDL_SCANCODE_TAB, KMOD_NONE, 9, -1},
                    KeyCase{"KeypadUpNumLockOff", SDL_SCANCODE_KP_8, KMOD_NONE, 0, 72},
                    KeyCase{"KeypadDownNumLockOff", SDL_SCANCODE_KP_2, KMOD_NONE, 0, 80},
                    KeyCase{"KeypadLeftNumLockOff", SDL_SCANCODE_KP_4, KMOD_NONE, 0, 75},
                    KeyCase{"KeypadRightNumLockOff", SDL_SCANCODE_KP_6, KMOD_NONE, 0, 77},
                    KeyCase{"KeypadHomeNumLockOff", SDL_SCANCODE_KP_7, KMOD_NONE, 0, 71},
                    KeyCase{"KeypadDeleteNumLockOff", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 0, 83}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// There are no expected bytes here, as the one accepted result is KeyAction::Ignore.
struct SilentCase {
  const char* name;
  friend void PrintTo(const SilentCase& test, std::ostream* out) { *out << test.name; }
  SDL_Scancode scancode;
  std::uint16_t modifiers;
};

class LiveKeyMappingSilent : public testing::TestWithParam<SilentCase> {};

// Character keys give their text through text input, not here; NumLock turns the keypad into
// digits, which also arrive as text.
TEST_P(LiveKeyMappingSilent, GivesNothingOnKeyDown) {
  const SilentCase& c = GetParam();
  EXPECT_EQ(TranslateKeyDown(c.scancode, c.modifiers, false).action, KeyAction::Ignore);
}

// Some rows are the other half of a rule tested elsewhere: KP_8 types 0 72 with Num Lock off, and
// Pause becomes CtrlBreak with Ctrl. KP_5 gives nothing with Num Lock off, unlike KP_4 and KP_6
// beside it.
INSTANTIATE_TEST_SUITE_P(Keys, LiveKeyMappingSilent,
                         testing::Values(SilentCase{"LetterW", SDL_SCANCODE_W, KMOD_NONE},
                                         SilentCase{"ShiftH", SDL_SCANCODE_H, KMOD_LSHIFT},
                                         SilentCase{"Space", SDL_SCANCODE_SPACE, KMOD_NONE},
                                         SilentCase{"KeypadEightNumLockOn", SDL_SCANCODE_KP_8, KMOD_NUM},
                                         SilentCase{"KeypadFiveNumLockOff", SDL_SCANCODE_KP_5, KMOD_NONE},
                                         SilentCase{"ShiftKey", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT},
                                         SilentCase{"PauseAlone", SDL_SCANCODE_PAUSE, KMOD_NONE}),
                         [](const testing::TestParamInfo<SilentCase>& param) {
                           return std::string(param.param.name);
                         });

// Alt takes precedence over Enter's ordinary byte: the same scancode without a modifier types 13.
// Either Alt key and either Enter key must do.
TEST(LiveKeyMapping, FullScreenTogglesNeverReachTheGame) {
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_F11, KMOD_NONE, false).action, KeyAction::ToggleFullScreen);
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_RETURN, KMOD_LALT, false).action, KeyAction::ToggleFullScreen);
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_RETURN, KMOD_RALT, false).action, KeyAction::ToggleFullScreen);
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_KP_ENTER, KMOD_LALT, false).action, KeyAction::ToggleFullScreen);
  // Held down, they neither toggle again nor type anything.
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_F11, KMOD_NONE, true).action, KeyAction::Ignore);
  // A repeat must not fall back to plain Enter, or holding Alt+Enter would feed 13 to the game.
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_RETURN, KMOD_LALT, true).action, KeyAction::Ignore);
}

TEST(LiveKeyMapping, CtrlPauseIsCtrlBreak) {
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_PAUSE, KMOD_LCTRL, false).action, KeyAction::CtrlBreak);
  // Passed as a repeat: unlike a full-screen toggle, Ctrl+Pause still gives its action then.
  EXPECT_EQ(TranslateKeyDown(SDL_SCANCODE_PAUSE, KMOD_RCTRL, true).action, KeyAction::CtrlBreak);
}

// The repeat flag silences the toggles but not a typing key, so a held Down gives 80 again.
TEST(LiveKeyMapping, AutoRepeatOfAGameKeyTypesAgain) {
  const auto repeat = TranslateKeyDown(SDL_SCANCODE_DOWN, KMOD_NONE, true);
  EXPECT_EQ(repeat.action, KeyAction::Type);
  EXPECT_EQ(repeat.key.scanCode, 80);
}

// Writes each code in decimal with a space after it, so "ab" becomes "97 98 " and an empty list
// "". The check inside is an EXPECT because GoogleTest's fatal assertions need a function
// returning void.
std::string Codes(const std::vector<Keystroke>& keys) {
  std::string codes;
  for (const Keystroke& key : keys) {
    EXPECT_FALSE(key.extended);
    codes += std::to_string(key.code) + " ";
  }
  return codes;
}

// Case is kept. H and P give 72 and 80, the same numbers as the second bytes of Up and Down, but
// as plain one-byte keys, which Codes checks.
TEST(LiveKeyMapping, TextGivesItsCharactersAsTyped) {
  EXPECT_EQ(Codes(TranslateText("w")), "119 ");
  EXPECT_EQ(Codes(TranslateText("H")), "72 ");  // Shift+h: acts as Up in the game
  EXPECT_EQ(Codes(TranslateText("P")), "80 ");
  EXPECT_EQ(Codes(TranslateText(" ")), "32 ");
  EXPECT_EQ(Codes(TranslateText("8")), "56 ");
  EXPECT_EQ(Codes(TranslateText("ab")), "97 98 ");
}

TEST(LiveKeyMapping, CharactersOutsideAsciiGiveNothing) {
  EXPECT_EQ(Codes(TranslateText("\xC4\x85")), "");  // a with ogonek
  // The literal is split because a hex escape takes in as many hex digits as follow: "\xBCa" would
  // be read as one escape, not as a byte and the letter a.
  EXPECT_EQ(Codes(TranslateText("z\xC5\xBC"
                                "a")),
            "122 97 ");                                 // z, z with dot, a
  EXPECT_EQ(Codes(TranslateText("\xE2\x82\xAC")), "");  // euro sign
  // 0x7F is a single byte below 0x80, yet it gives no keystroke either.
  EXPECT_EQ(Codes(TranslateText("\x7F")), "");
}

}  // namespace
