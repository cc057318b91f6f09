// The PC's key table, key by key: what each key gives with and without Shift, Ctrl, Alt and
// Num Lock, written as the bytes a program reads ("0 72" is 0 and then 72; "" is nothing).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "KeystrokeText.h"
#include "platform/host/KeyboardEventCodes.h"
#include "platform/host/PcKeyTable.h"

namespace {

using platform::host::KeyModifiers;
using platform::host::PcKey;
using platform::host::PcKeystroke;

// With an empty initialiser the modifiers stay off. The constants below switch on only the fields
// they name, and C++ wants those names in the order the struct declares them, so Shift comes
// before Ctrl and Ctrl before Alt.
constexpr KeyModifiers Plain{};
constexpr KeyModifiers Shift{.shift = true};
constexpr KeyModifiers Ctrl{.ctrl = true};
constexpr KeyModifiers Alt{.alt = true};
// Shift must not disturb a control code: with Ctrl held, a layout that reports 'W' instead of 'w'
// still gives 23, as W is the 23rd letter.
constexpr KeyModifiers CtrlShift{.shift = true, .ctrl = true};
// Tells which of the two wins when both are held: W has to give Alt's pair 0 17, not Ctrl's 23.
constexpr KeyModifiers CtrlAlt{.ctrl = true, .alt = true};
// This is the state of the lock, not the Num Lock key being held. It turns keypad 8 from 0 72 into
// 56 but must leave the separate Up key at 0 72.
constexpr KeyModifiers NumLock{.numLock = true};
// On the keypad the two cancel out: either one alone makes keypad 8 the digit, 56, and both
// together bring back the cursor code 0 72.
constexpr KeyModifiers ShiftNumLock{.shift = true, .numLock = true};
// Ctrl takes precedence over Num Lock on the keypad: keypad 4 gives 0 115, the same pair as Ctrl
// with the Left key, and not the digit's 52.
constexpr KeyModifiers CtrlNumLock{.ctrl = true, .numLock = true};

// An optional without an initialiser is empty. That is how a case says the layout typed no usable
// character, as with a dead key, a letter outside ASCII or a key such as F1; it is not the same as
// a character of value 0.
constexpr std::optional<std::uint8_t> NoCharacter;

// One row of the table: a key, the modifiers held and the layout's character go in, and the bytes
// are what must come out. The rows fill the fields by position, so a change in their order means
// changing every row; name and bytes are both strings, and swapping those two would still compile.
struct KeyCase {
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
  // it a failing case would be shown as a dump of the struct's raw bytes.
  friend void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }
  PcKey key;
  KeyModifiers modifiers;
  // It can differ from the letter named by the key, which is a position: the W key with 'z' here
  // must give 122.
  std::optional<std::uint8_t> character;  // what the desktop's layout types for the key
  // Decimal numbers with one space between them, compared as text. The leading 0 matters: "0 72"
  // is the Up key, while "72" is a capital H. An empty text is a real expectation too, and fails
  // as soon as the key starts to give a code.
  const char* bytes;
};

// The fixture holds no state, so the cases do not depend on each other or on their order. Each
// group below runs the same test body under its own prefix, as in Characters/PcKeyTable, which
// keeps these cases apart from the plain tests at the end that use the bare suite name.
class PcKeyTable : public testing::TestWithParam<KeyCase> {};

// The only check for all the rows: a new rule for a key needs a new row in a group, not a new
// test.
TEST_P(PcKeyTable, GivesThePcsBytes) {
  const KeyCase& c = GetParam();
  // The keystroke is turned into text before the comparison, so a failure shows both byte
  // sequences in readable form, and a key that gives nothing goes through the same comparison as
  // the others.
  EXPECT_EQ(keystroke_text::Bytes(PcKeystroke(c.key, c.modifiers, c.character)), c.bytes);
}

// Supplies the last part of a case's name, which would otherwise be a bare index. GoogleTest
// requires these names to be unique within a group and made of letters, digits or underscores,
// which is why a row is called CtrlMinus and not "Ctrl+-".
std::string CaseName(const testing::TestParamInfo<KeyCase>& info) {
  return info.param.name;
}

// Keys that type characters: the layout's character, with Shift as the layout has it.
INSTANTIATE_TEST_SUITE_P(
    Characters, PcKeyTable,
    testing::Values(KeyCase{"LetterW", PcKey::W, Plain, 'w', "119"},
                    KeyCase{"ShiftW", PcKey::W, Shift, 'W', "87"},
                    KeyCase{"ShiftHActsAsUp", PcKey::H, Shift, 'H', "72"},
                    KeyCase{"ShiftPActsAsDown", PcKey::P, Shift, 'P', "80"},
                    KeyCase{"LayoutWithZOnTheWKey", PcKey::W, Plain, 'z', "122"},
                    KeyCase{"Digit1", PcKey::Digit1, Plain, '1', "49"},
                    KeyCase{"ShiftDigit1", PcKey::Digit1, Shift, '!', "33"},
                    KeyCase{"Semicolon", PcKey::Semicolon, Plain, ';', "59"},
                    KeyCase{"ExtraBackslash", PcKey::ExtraBackslash, Plain, '<', "60"},
                    KeyCase{"Space", PcKey::Space, Plain, ' ', "32"},
                    KeyCase{"ShiftSpace", PcKey::Space, Shift, ' ', "32"},
                    KeyCase{"SpaceWithoutCharacter", PcKey::Space, Plain, NoCharacter, ""},
                    KeyCase{"DeadKeyTypesNothing", PcKey::Backquote, Plain, NoCharacter, ""},
                    KeyCase{"LetterOutsideAsciiTypesNothing", PcKey::A, Plain, NoCharacter, ""},
                    KeyCase{"ControlCharacterIsNoCharacter", PcKey::A, Plain, 1, ""},
                    KeyCase{"DeleteCharacterIsNoCharacter", PcKey::A, Plain, 127, ""}),
    CaseName);

// Ctrl: letters 1 to 26 by the letter the layout types, a few other keys their control codes.
INSTANTIATE_TEST_SUITE_P(
    Ctrl, PcKeyTable,
    testing::Values(KeyCase{"CtrlA", PcKey::A, Ctrl, 'a', "1"}, KeyCase{"CtrlC", PcKey::C, Ctrl, 'c', "3"},
                    KeyCase{"CtrlW", PcKey::W, Ctrl, 'w', "23"}, KeyCase{"CtrlZ", PcKey::Z, Ctrl, 'z', "26"},
                    KeyCase{"CtrlShiftW", PcKey::W, CtrlShift, 'W', "23"},
                    KeyCase{"CtrlLetterOfTheLayout", PcKey::Y, Ctrl, 'z', "26"},
                    KeyCase{"CtrlLetterOnAnotherKey", PcKey::Semicolon, Ctrl, 'm', "13"},
                    KeyCase{"CtrlLetterKeyWithoutCharacter", PcKey::W, Ctrl, NoCharacter, "23"},
                    KeyCase{"Ctrl2", PcKey::Digit2, Ctrl, '2', "0 3"},
                    KeyCase{"Ctrl6", PcKey::Digit6, Ctrl, '6', "30"},
                    KeyCase{"CtrlMinus", PcKey::Minus, Ctrl, '-', "31"},
                    KeyCase{"CtrlLeftBracket", PcKey::LeftBracket, Ctrl, '[', "27"},
                    KeyCase{"CtrlRightBracket", PcKey::RightBracket, Ctrl, ']', "29"},
                    KeyCase{"CtrlBackslash", PcKey::Backslash, Ctrl, '\\', "28"},
                    KeyCase{"CtrlEnter", PcKey::Enter, Ctrl, NoCharacter, "10"},
                    KeyCase{"CtrlBackspace", PcKey::Backspace, Ctrl, NoCharacter, "127"},
                    KeyCase{"CtrlEscape", PcKey::Escape, Ctrl, NoCharacter, "27"},
                    KeyCase{"CtrlSpace", PcKey::Space, Ctrl, NoCharacter, "32"},
                    KeyCase{"Ctrl1GivesNothing", PcKey::Digit1, Ctrl, '1', ""},
                    KeyCase{"CtrlSemicolonGivesNothing", PcKey::Semicolon, Ctrl, ';', ""},
                    KeyCase{"CtrlTabGivesNothing", PcKey::Tab, Ctrl, NoCharacter, ""}),
    CaseName);

// Alt: letters 0 and the letter's scan code, the digit row 0 and 120 to 131; Alt wins over Ctrl.
INSTANTIATE_TEST_SUITE_P(
    Alt, PcKeyTable,
    testing::Values(KeyCase{"AltQ", PcKey::Q, Alt, 'q', "0 16"}, KeyCase{"AltW", PcKey::W, Alt, 'w', "0 17"},
                    KeyCase{"AltA", PcKey::A, Alt, 'a', "0 30"}, KeyCase{"AltS", PcKey::S, Alt, 's', "0 31"},
                    KeyCase{"AltM", PcKey::M, Alt, 'm', "0 50"},
                    KeyCase{"AltLetterOfTheLayout", PcKey::Y, Alt, 'z', "0 44"},
                    KeyCase{"CtrlAltW", PcKey::W, CtrlAlt, 'w', "0 17"},
                    KeyCase{"Alt1", PcKey::Digit1, Alt, '1', "0 120"},
                    KeyCase{"Alt0", PcKey::Digit0, Alt, '0', "0 129"},
                    KeyCase{"AltMinus", PcKey::Minus, Alt, '-', "0 130"},
                    KeyCase{"AltEquals", PcKey::Equals, Alt, '=', "0 131"},
                    KeyCase{"AltSpace", PcKey::Space, Alt, NoCharacter, "32"},
                    KeyCase{"AltEscapeGivesNothing", PcKey::Escape, Alt, NoCharacter, ""},
                    KeyCase{"AltBackspaceGivesNothing", PcKey::Backspace, Alt, NoCharacter, ""},
                    KeyCase{"AltTabGivesNothing", PcKey::Tab, Alt, NoCharacter, ""},
                    KeyCase{"AltCommaGivesNothing", PcKey::Comma, Alt, ',', ""}),
    CaseName);

// These codes come from the key alone, so no row has a layout character. Shift changes Tab from 9
// to the pair 0 15 but leaves Enter at 13. Print Screen gives a code here only with Ctrl; pressed
// alone it is among the silent keys below. More Ctrl and Alt cases of these keys are in the groups
// above.
INSTANTIATE_TEST_SUITE_P(ControlKeys, PcKeyTable,
                         testing::Values(KeyCase{"Enter", PcKey::Enter, Plain, NoCharacter, "13"},
                                         KeyCase{"ShiftEnter", PcKey::Enter, Shift, NoCharacter, "13"},
                                         KeyCase{"Escape", PcKey::Escape, Plain, NoCharacter, "27"},
                                         KeyCase{"Backspace", PcKey::Backspace, Plain, NoCharacter, "8"},
                                         KeyCase{"Tab", PcKey::Tab, Plain, NoCharacter, "9"},
                                         KeyCase{"ShiftTab", PcKey::Tab, Shift, NoCharacter, "0 15"},
                                         KeyCase{"CtrlPrintScreen", PcKey::PrintScreen, Ctrl, NoCharacter,
                                                 "0 114"}),
                         CaseName);

// Each modifier has its own run of ten codes, checked at both ends: 59 to 68 plain, 84 to 93 with
// Shift, 94 to 103 with Ctrl and 104 to 113 with Alt. Within a run the code is a base plus the
// key's number, so Ctrl with F10 is 93 + 10 = 103. F12 must be refused before such a sum: with
// Shift it would make 83 + 12 = 95, a code in the Ctrl run.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, PcKeyTable,
                         testing::Values(KeyCase{"F1", PcKey::F1, Plain, NoCharacter, "0 59"},
                                         KeyCase{"F10", PcKey::F10, Plain, NoCharacter, "0 68"},
                                         KeyCase{"ShiftF1", PcKey::F1, Shift, NoCharacter, "0 84"},
                                         KeyCase{"ShiftF10", PcKey::F10, Shift, NoCharacter, "0 93"},
                                         KeyCase{"CtrlF1", PcKey::F1, Ctrl, NoCharacter, "0 94"},
                                         KeyCase{"CtrlF10", PcKey::F10, Ctrl, NoCharacter, "0 103"},
                                         KeyCase{"AltF1", PcKey::F1, Alt, NoCharacter, "0 104"},
                                         KeyCase{"AltF10", PcKey::F10, Alt, NoCharacter, "0 113"},
                                         KeyCase{"F12GivesNothing", PcKey::F12, Plain, NoCharacter, ""},
                                         KeyCase{"ShiftF12GivesNothing", PcKey::F12, Shift, NoCharacter, ""}),
                         CaseName);

// The cursor block: the same codes whatever Num Lock and Shift say.
INSTANTIATE_TEST_SUITE_P(CursorKeys, PcKeyTable,
                         testing::Values(KeyCase{"Up", PcKey::Up, Plain, NoCharacter, "0 72"},
                                         KeyCase{"Down", PcKey::Down, Plain, NoCharacter, "0 80"},
                                         KeyCase{"Left", PcKey::Left, Plain, NoCharacter, "0 75"},
                                         KeyCase{"Right", PcKey::Right, Plain, NoCharacter, "0 77"},
                                         KeyCase{"Home", PcKey::Home, Plain, NoCharacter, "0 71"},
                                         KeyCase{"End", PcKey::End, Plain, NoCharacter, "0 79"},
                                         KeyCase{"PageUp", PcKey::PageUp, Plain, NoCharacter, "0 73"},
                                         KeyCase{"PageDown", PcKey::PageDown, Plain, NoCharacter, "0 81"},
                                         KeyCase{"Insert", PcKey::Insert, Plain, NoCharacter, "0 82"},
                                         KeyCase{"Delete", PcKey::Delete, Plain, NoCharacter, "0 83"},
                                         KeyCase{"ShiftUp", PcKey::Up, Shift, NoCharacter, "0 72"},
                                         KeyCase{"UpWithNumLock", PcKey::Up, NumLock, NoCharacter, "0 72"},
                                         KeyCase{"CtrlLeft", PcKey::Left, Ctrl, NoCharacter, "0 115"},
                                         KeyCase{"CtrlRight", PcKey::Right, Ctrl, NoCharacter, "0 116"},
                                         KeyCase{"CtrlHome", PcKey::Home, Ctrl, NoCharacter, "0 119"},
                                         KeyCase{"CtrlEnd", PcKey::End, Ctrl, NoCharacter, "0 117"},
                                         KeyCase{"CtrlPageUp", PcKey::PageUp, Ctrl, NoCharacter, "0 132"},
                                         KeyCase{"CtrlPageDown", PcKey::PageDown, Ctrl, NoCharacter, "0 118"},
                                         KeyCase{"CtrlUpGivesNothing", PcKey::Up, Ctrl, NoCharacter, ""},
                                         KeyCase{"CtrlDownGivesNothing", PcKey::Down, Ctrl, NoCharacter, ""},
                                         KeyCase{"AltUpGivesNothing", PcKey::Up, Alt, NoCharacter, ""}),
                         CaseName);

// The keypad: cursor codes, or with Num Lock (or Shift, but not both) its digits; the PC's
// own characters, whatever the layout would type.
INSTANTIATE_TEST_SUITE_P(
    Keypad, PcKeyTable,
    testing::Values(KeyCase{"Keypad8", PcKey::Keypad8, Plain, NoCharacter, "0 72"},
                    KeyCase{"Keypad2", PcKey::Keypad2, Plain, NoCharacter, "0 80"},
                    KeyCase{"Keypad8WithNumLock", PcKey::Keypad8, NumLock, '8', "56"},
                    KeyCase{"ShiftKeypad8", PcKey::Keypad8, Shift, NoCharacter, "56"},
                    KeyCase{"ShiftKeypad8WithNumLock", PcKey::Keypad8, ShiftNumLock, NoCharacter, "0 72"},
                    KeyCase{"Keypad5", PcKey::Keypad5, Plain, NoCharacter, ""},
                    KeyCase{"Keypad5WithNumLock", PcKey::Keypad5, NumLock, '5', "53"},
                    KeyCase{"Keypad0", PcKey::Keypad0, Plain, NoCharacter, "0 82"},
                    KeyCase{"KeypadPeriod", PcKey::KeypadPeriod, Plain, NoCharacter, "0 83"},
                    KeyCase{"KeypadPeriodWithNumLock", PcKey::KeypadPeriod, NumLock, ',', "46"},
                    KeyCase{"CtrlKeypad7", PcKey::Keypad7, Ctrl, NoCharacter, "0 119"},
                    KeyCase{"CtrlKeypad4WithNumLock", PcKey::Keypad4, CtrlNumLock, NoCharacter, "0 115"},
                    KeyCase{"CtrlKeypad8GivesNothing", PcKey::Keypad8, Ctrl, NoCharacter, ""},
                    KeyCase{"AltKeypad8TypesNothingYet", PcKey::Keypad8, Alt, NoCharacter, ""},
                    KeyCase{"KeypadMinus", PcKey::KeypadMinus, Plain, '-', "45"},
                    KeyCase{"KeypadPlus", PcKey::KeypadPlus, Shift, '+', "43"},
                    KeyCase{"KeypadMultiply", PcKey::KeypadMultiply, Plain, '*', "42"},
                    KeyCase{"KeypadDivide", PcKey::KeypadDivide, Plain, '/', "47"},
                    KeyCase{"KeypadEnter", PcKey::KeypadEnter, NumLock, NoCharacter, "13"},
                    KeyCase{"CtrlKeypadEnter", PcKey::KeypadEnter, Ctrl, NoCharacter, "10"},
                    KeyCase{"CtrlKeypadMinusGivesNothing", PcKey::KeypadMinus, Ctrl, '-', ""}),
    CaseName);

// Keys that the PC reads no code from.
INSTANTIATE_TEST_SUITE_P(Silent, PcKeyTable,
                         testing::Values(KeyCase{"LeftShift", PcKey::LeftShift, Shift, NoCharacter, ""},
                                         KeyCase{"RightCtrl", PcKey::RightCtrl, Ctrl, NoCharacter, ""},
                                         KeyCase{"LeftAlt", PcKey::LeftAlt, Alt, NoCharacter, ""},
                                         KeyCase{"CapsLock", PcKey::CapsLock, Plain, NoCharacter, ""},
                                         KeyCase{"NumLock", PcKey::NumLock, NumLock, NoCharacter, ""},
                                         KeyCase{"ScrollLock", PcKey::ScrollLock, Plain, NoCharacter, ""},
                                         KeyCase{"Pause", PcKey::Pause, Plain, NoCharacter, ""},
                                         KeyCase{"PrintScreen", PcKey::PrintScreen, Plain, NoCharacter, ""},
                                         KeyCase{"LeftWindows", PcKey::LeftWindows, Plain, NoCharacter, ""},
                                         KeyCase{"Menu", PcKey::Menu, Plain, NoCharacter, ""}),
                         CaseName);

// The keys whose keystroke is the character the layout types: the host waits for it.
TEST(PcKeyTable, KeysThatTypeTheLayoutsCharacter) {
  using platform::host::TypesLayoutCharacter;
  // Letters, digits, punctuation and Space all depend on the layout when typed plainly: the rows
  // above show Space and A giving nothing when no character comes with them. Ctrl is different,
  // since the W key then gives 23 even without a character.
  for (PcKey key : {PcKey::A, PcKey::W, PcKey::Z, PcKey::Digit1, PcKey::Digit0, PcKey::Minus, PcKey::Equals,
                    PcKey::LeftBracket, PcKey::Semicolon, PcKey::Apostrophe, PcKey::Backquote,
                    PcKey::Backslash, PcKey::Comma, PcKey::Slash, PcKey::ExtraBackslash, PcKey::Space}) {
    // The key's number goes into the message because the loop runs many keys through one line. An
    // EXPECT also lets the remaining keys be checked after a failure.
    EXPECT_TRUE(TypesLayoutCharacter(key)) << static_cast<int>(key);
  }
  // Keys with codes of their own, or with none. The keypad belongs here even though it produces
  // digits and signs, because its characters are fixed: the keypad period gives 46 even where the
  // layout types a comma.
  for (PcKey key :
       {PcKey::Enter, PcKey::Escape, PcKey::Backspace, PcKey::Tab, PcKey::Keypad8, PcKey::KeypadPlus,
        PcKey::KeypadDivide, PcKey::F1, PcKey::Up, PcKey::LeftShift, PcKey::Pause}) {
    EXPECT_FALSE(TypesLayoutCharacter(key)) << static_cast<int>(key);
  }
}

// Browsers name the positions (KeyboardEvent.code); names of keys the PC lacks give nothing.
TEST(PcKeyTable, BrowsersNamesOfThePositions) {
  using platform::host::PcKeyOfCode;
  // The name stands for the place of the key, not its letter. On a layout that types z there, the
  // key is still KeyW, and the character has to reach the table separately.
  EXPECT_EQ(PcKeyOfCode("KeyW"), PcKey::W);
  EXPECT_EQ(PcKeyOfCode("KeyS"), PcKey::S);
  EXPECT_EQ(PcKeyOfCode("ArrowUp"), PcKey::Up);
  EXPECT_EQ(PcKeyOfCode("ArrowDown"), PcKey::Down);
  // Keypad 8 must not be folded into the Up key: they agree at 0 72 only until Num Lock is on,
  // when the keypad gives 56.
  EXPECT_EQ(PcKeyOfCode("Numpad8"), PcKey::Keypad8);
  // Both Enter keys give 13, or 10 with Ctrl, yet each position keeps a key of its own.
  EXPECT_EQ(PcKeyOfCode("NumpadEnter"), PcKey::KeypadEnter);
  EXPECT_EQ(PcKeyOfCode("Enter"), PcKey::Enter);
  // The additional key that ISO keyboards have beside the left Shift; it is separate from
  // Backslash and may type '<', as in the ExtraBackslash case.
  EXPECT_EQ(PcKeyOfCode("IntlBackslash"), PcKey::ExtraBackslash);
  // Pause types no bytes, but it has to be recognised all the same: with Ctrl held it is the key
  // for Ctrl-Break.
  EXPECT_EQ(PcKeyOfCode("Pause"), PcKey::Pause);
  // An older browser name for the key that the current standard calls MetaLeft.
  EXPECT_EQ(PcKeyOfCode("OSLeft"), PcKey::LeftWindows);
  // Near misses as well as foreign keys: "keyw" shows that case counts, "F13" that the function
  // keys end before it, and "NumpadEqual" that a familiar prefix is not enough. The result for
  // each must test as false, so that a caller can tell an unknown name from a key.
  for (const char* code : {"", "keyw", "F13", "NumpadEqual", "MediaPlayPause", "IntlRo", "Fn"}) {
    EXPECT_FALSE(PcKeyOfCode(code)) << code;
  }
}

}  // namespace
