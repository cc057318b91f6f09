// The web host's key stream: which browser key events give which bytes, which stay the
// page's own, and which are left to the browser. The events are as Chromium reports them;
// they go through the shared keyboard into a console that records what reaches the game.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "RecordingConsole.h"
#include "platform/host/HostKeys.h"
#include "platform/web/BrowserKeys.h"

namespace {

using platform::web::BrowserKey;
using platform::web::HandleKeyDown;
using platform::web::KeyAction;

struct WebKey {
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  KeyAction action;
  std::string bytes;

  explicit WebKey(const BrowserKey& key) : action(HandleKeyDown(key, keys, 0)), bytes(console.Read()) {}
};

struct TypedCase {
  const char* name;
  friend void PrintTo(const TypedCase& test, std::ostream* out) { *out << test.name; }
  const char* code;
  const char* key;
  const char* bytes;
  bool shift = false;
};

class WebKeyMappingTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(WebKeyMappingTyped, GivesTheKeysBytes) {
  const TypedCase& c = GetParam();
  BrowserKey key{c.code, c.key};
  key.shift = c.shift;
  const WebKey typed(key);
  EXPECT_EQ(typed.action, KeyAction::Type);
  EXPECT_EQ(typed.bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyMappingTyped,
    testing::Values(
        TypedCase{"Up", "ArrowUp", "ArrowUp", "0 72"}, TypedCase{"Down", "ArrowDown", "ArrowDown", "0 80"},
        TypedCase{"Left", "ArrowLeft", "ArrowLeft", "0 75"},
        TypedCase{"Right", "ArrowRight", "ArrowRight", "0 77"}, TypedCase{"Home", "Home", "Home", "0 71"},
        TypedCase{"End", "End", "End", "0 79"}, TypedCase{"PageUp", "PageUp", "PageUp", "0 73"},
        TypedCase{"PageDown", "PageDown", "PageDown", "0 81"},
        TypedCase{"Insert", "Insert", "Insert", "0 82"}, TypedCase{"Delete", "Delete", "Delete", "0 83"},
        TypedCase{"F1", "F1", "F1", "0 59"}, TypedCase{"F10", "F10", "F10", "0 68"},
        TypedCase{"Enter", "Enter", "Enter", "13"}, TypedCase{"KeypadEnter", "NumpadEnter", "Enter", "13"},
        TypedCase{"Escape", "Escape", "Escape", "27"}, TypedCase{"Backspace", "Backspace", "Backspace", "8"},
        TypedCase{"Tab", "Tab", "Tab", "9"}, TypedCase{"Space", "Space", " ", "32"},
        TypedCase{"LetterW", "KeyW", "w", "119"}, TypedCase{"LetterS", "KeyS", "s", "115"},
        // Shift and the layout decide the character, not the key's place.
        TypedCase{"CapitalH", "KeyH", "H", "72"}, TypedCase{"CapitalP", "KeyP", "P", "80"},
        TypedCase{"GermanLayoutZ", "KeyY", "z", "122"}, TypedCase{"Digit", "Digit5", "5", "53"},
        TypedCase{"ShiftedDigit", "Digit1", "!", "33"}, TypedCase{"Tilde", "Backquote", "~", "126"},
        // The keypad gives digits with NumLock on and moves with it off.
        TypedCase{"KeypadDigitNumLockOn", "Numpad8", "8", "56"},
        TypedCase{"KeypadUpNumLockOff", "Numpad8", "ArrowUp", "0 72"},
        TypedCase{"KeypadDownNumLockOff", "Numpad2", "ArrowDown", "0 80"},
        TypedCase{"KeypadDeleteNumLockOff", "NumpadDecimal", "Delete", "0 83"},
        // Shift as the PC's table has it for keys without a character.
        TypedCase{"ShiftTab", "Tab", "Tab", "0 15", true}, TypedCase{"ShiftF1", "F1", "F1", "0 84", true},
        TypedCase{"ShiftedArrow", "ArrowUp", "ArrowUp", "0 72", true}),
    [](const testing::TestParamInfo<TypedCase>& caseInfo) { return caseInfo.param.name; });

struct ActionCase {
  const char* name;
  friend void PrintTo(const ActionCase& test, std::ostream* out) { *out << test.name; }
  BrowserKey key;
  KeyAction action;
};

class WebKeyMappingAction : public testing::TestWithParam<ActionCase> {};

TEST_P(WebKeyMappingAction, IsTheKeysAction) {
  const WebKey down(GetParam().key);
  EXPECT_EQ(down.action, GetParam().action);
  // Nothing but Ctrl-Break reaches the game from these.
  EXPECT_EQ(down.bytes, GetParam().action == KeyAction::CtrlBreak ? "Ctrl-Break" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyMappingAction,
    testing::Values(
        ActionCase{"F11", {"F11", "F11"}, KeyAction::ToggleFullScreen},
        ActionCase{"AltEnter", {"Enter", "Enter", false, true}, KeyAction::ToggleFullScreen},
        ActionCase{"AltKeypadEnter", {"NumpadEnter", "Enter", false, true}, KeyAction::ToggleFullScreen},
        ActionCase{"HeldF11", {"F11", "F11", false, false, false, true}, KeyAction::Held},
        ActionCase{"CtrlPause", {"Pause", "Pause", true}, KeyAction::CtrlBreak},
        ActionCase{"CtrlBreakNamedCancel", {"Pause", "Cancel", true}, KeyAction::CtrlBreak},
        // The browser's own repeats of the game's keys: the page makes its own.
        ActionCase{"RepeatedLetter", {"KeyW", "w", false, false, false, true}, KeyAction::Held},
        ActionCase{"RepeatedArrow", {"ArrowUp", "ArrowUp", false, false, false, true}, KeyAction::Held},
        // Left to the browser: shortcuts, keys the game has no code for, letters beyond ASCII.
        ActionCase{"PauseAlone", {"Pause", "Pause"}, KeyAction::Browser},
        ActionCase{"CtrlR", {"KeyR", "r", true}, KeyAction::Browser},
        ActionCase{"CtrlArrow", {"ArrowUp", "ArrowUp", true}, KeyAction::Browser},
        ActionCase{"AltLeft", {"ArrowLeft", "ArrowLeft", false, true}, KeyAction::Browser},
        ActionCase{"MetaW", {"KeyW", "w", false, false, true}, KeyAction::Browser},
        ActionCase{"Shift", {"ShiftLeft", "Shift"}, KeyAction::Browser},
        ActionCase{"F12", {"F12", "F12"}, KeyAction::Browser},
        ActionCase{"PolishLetter", {"KeyA", "\xC4\x85"}, KeyAction::Browser},
        ActionCase{"DeadKey", {"Quote", "Dead"}, KeyAction::Browser},
        ActionCase{"Unidentified", {"", "Unidentified"}, KeyAction::Browser}),
    [](const testing::TestParamInfo<ActionCase>& caseInfo) { return caseInfo.param.name; });

}  // namespace
