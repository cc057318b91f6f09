// The live host's keys: SDL's key and text events, as the window system sends them, through
// the live keyboard and the shared rules into the key stream, read back byte by byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RecordingConsole.h"
#include "SdlKeyEvents.h"
#include "platform/host/HostKeys.h"
#include "platform/live/KeyMapping.h"
#include "platform/live/LiveKeyboard.h"

namespace {

using platform::host::HostAction;
using platform::host::Nanoseconds;
using platform::live::LiveKeyboard;
using sdl_events::FocusLost;
using sdl_events::KeyDown;
using sdl_events::KeyUp;
using sdl_events::Text;

// Lets times be written in milliseconds, as in 600 * Ms.
constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

// The live keyboard over a console that records what reaches the key stream.
struct LiveKeys {
  // Members are initialised in the order they are declared: the console must exist before keys is
  // built on it, and keys before the keyboard. Reordering them would hand over an object not yet
  // constructed.
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  LiveKeyboard keyboard{keys};
  // Toggles are counted here because they come back as Handle's result and leave no trace in the
  // key stream.
  int toggles = 0;

  // Gives the whole list the same time. Events that lie apart in time need one call each, as in
  // the repeat tests.
  void Send(const std::vector<SDL_Event>& events, Nanoseconds now = 0) {
    for (const SDL_Event& event : events) {
      // Only a toggle is noted from the result; what an event types goes through keys to the
      // console and is read there.
      if (keyboard.Handle(event, now) == HostAction::ToggleFullScreen) ++toggles;
    }
  }
  // The key stream after the host looked at `now` for repeats.
  std::string ReadAt(Nanoseconds now) {
    // Must come before the read, or repeats due by `now` would be missing from the result.
    keys.TypeDueRepeats(now);
    return console.Read();
  }
};

// A list of events and the stream they must leave. The bytes are written in decimal with spaces
// between them: "0 72" is one two-byte key, "97 98" two characters, and "" means nothing was
// typed.
struct EventCase {
  const char* name;
  friend void PrintTo(const EventCase& test, std::ostream* out) { *out << test.name; }
  std::vector<SDL_Event> events;
  const char* bytes;
};

class LiveKeyboardEvents : public testing::TestWithParam<EventCase> {};

// Shared by both tables below. A letter's key press alone types nothing, and its text then
// supplies the byte; with Ctrl the press alone is enough, so Ctrl+C gives 3. With Alt, a text
// equal to the key's own letter gives the Alt code (0 17 for W), while a different one, such as @
// on Q, is typed as that character.
TEST_P(LiveKeyboardEvents, GiveTheKeysBytes) {
  LiveKeys live;
  // All events arrive at time 0 and the console is read directly, without asking for due repeats,
  // so a key still down shows up once.
  live.Send(GetParam().events);
  EXPECT_EQ(live.console.Read(), GetParam().bytes);
  // No case may also count as a toggle; plain Enter, for one, has to stay apart from Alt+Enter.
  EXPECT_EQ(live.toggles, 0);
}

// Gives both tables their test names, which must be unique within each table and free of spaces
// and punctuation.
std::string CaseName(const testing::TestParamInfo<EventCase>& param) {
  return param.param.name;
}

// Keys without a character, known by position.
INSTANTIATE_TEST_SUITE_P(
    Positions, LiveKeyboardEvents,
    testing::Values(
        EventCase{"Up", {KeyDown(SDL_SCANCODE_UP)}, "0 72"},
        EventCase{"Down", {KeyDown(SDL_SCANCODE_DOWN)}, "0 80"},
        EventCase{"Left", {KeyDown(SDL_SCANCODE_LEFT)}, "0 75"},
        EventCase{"Right", {KeyDown(SDL_SCANCODE_RIGHT)}, "0 77"},
        EventCase{"Home", {KeyDown(SDL_SCANCODE_HOME)}, "0 71"},
        EventCase{"End", {KeyDown(SDL_SCANCODE_END)}, "0 79"},
        EventCase{"PageUp", {KeyDown(SDL_SCANCODE_PAGEUP)}, "0 73"},
        EventCase{"PageDown", {KeyDown(SDL_SCANCODE_PAGEDOWN)}, "0 81"},
        EventCase{"Insert", {KeyDown(SDL_SCANCODE_INSERT)}, "0 82"},
        EventCase{"Delete", {KeyDown(SDL_SCANCODE_DELETE)}, "0 83"},
        EventCase{"F1", {KeyDown(SDL_SCANCODE_F1)}, "0 59"},
        EventCase{"F5", {KeyDown(SDL_SCANCODE_F5)}, "0 63"},
        EventCase{"F10", {KeyDown(SDL_SCANCODE_F10)}, "0 68"},
        EventCase{"ShiftF2", {KeyDown(SDL_SCANCODE_F2, SDLK_F2, KMOD_LSHIFT)}, "0 85"},
        EventCase{"ShiftedArrow", {KeyDown(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT)}, "0 72"},
        EventCase{"Enter", {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN)}, "13"},
        EventCase{"KeypadEnter", {KeyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM)}, "13"},
        EventCase{"Escape", {KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, "27"},
        EventCase{"Backspace", {KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, "8"},
        EventCase{"Tab", {KeyDown(SDL_SCANCODE_TAB, SDLK_TAB)}, "9"},
        EventCase{"ShiftTab", {KeyDown(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT)}, "0 15"},
        EventCase{"KeypadUpNumLockOff", {KeyDown(SDL_SCANCODE_KP_8)}, "0 72"},
        EventCase{"KeypadDownNumLockOff", {KeyDown(SDL_SCANCODE_KP_2)}, "0 80"},
        EventCase{"KeypadLeftNumLockOff", {KeyDown(SDL_SCANCODE_KP_4)}, "0 75"},
        EventCase{"KeypadRightNumLockOff", {KeyDown(SDL_SCANCODE_KP_6)}, "0 77"},
        EventCase{"KeypadHomeNumLockOff", {KeyDown(SDL_SCANCODE_KP_7)}, "0 71"},
        EventCase{"KeypadDeleteNumLockOff", {KeyDown(SDL_SCANCODE_KP_PERIOD)}, "0 83"},
        // With Num Lock the keypad types its digit once, not again for its text.
        EventCase{"KeypadEightNumLockOn", {KeyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Text("8")}, "56"},
        EventCase{"KeypadFiveNumLockOff", {KeyDown(SDL_SCANCODE_KP_5)}, ""},
        EventCase{"ShiftKey", {KeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)}, ""},
        EventCase{"PauseAlone", {KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE)}, ""},
        EventCase{"F12", {KeyDown(SDL_SCANCODE_F12, SDLK_F12)}, ""},
        EventCase{"KeyThePcDoesNotHave", {KeyDown(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY)}, ""}),
    CaseName);

// Keys with a character: the key and the text that follows it are one keystroke.
INSTANTIATE_TEST_SUITE_P(
    Characters, LiveKeyboardEvents,
    testing::Values(
        EventCase{"LetterW", {KeyDown(SDL_SCANCODE_W, SDLK_w), Text("w")}, "119"},
        EventCase{"ShiftH", {KeyDown(SDL_SCANCODE_H, SDLK_h, KMOD_LSHIFT), Text("H")}, "72"},
        EventCase{"Space", {KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE), Text(" ")}, "32"},
        EventCase{"Digit", {KeyDown(SDL_SCANCODE_8, SDLK_8), Text("8")}, "56"},
        EventCase{"LayoutWithZOnTheYKey", {KeyDown(SDL_SCANCODE_Y, SDLK_z), Text("z")}, "122"},
        EventCase{"LetterWithoutItsTextYet", {KeyDown(SDL_SCANCODE_W, SDLK_w)}, ""},
        EventCase{"OutsideAscii", {KeyDown(SDL_SCANCODE_A, SDLK_a), Text("\xC4\x85")}, ""},
        EventCase{"DeadKeyThenLetter",
                  {KeyDown(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE), KeyUp(SDL_SCANCODE_APOSTROPHE),
                   KeyDown(SDL_SCANCODE_E, SDLK_e), Text("\xC3\xA9")},
                  ""},
        EventCase{"CtrlC", {KeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)}, "3"},
        EventCase{"CtrlOfTheLayoutsLetter", {KeyDown(SDL_SCANCODE_Y, SDLK_z, KMOD_RCTRL)}, "26"},
        EventCase{"CtrlTwo", {KeyDown(SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL)}, "0 3"},
        EventCase{"AltW", {KeyDown(SDL_SCANCODE_W, SDLK_w, KMOD_LALT), Text("w")}, "0 17"},
        EventCase{"RightAltAsAlt", {KeyDown(SDL_SCANCODE_S, SDLK_s, KMOD_RALT), Text("s")}, "0 31"},
        EventCase{"AltGrTypesItsCharacter", {KeyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Text("@")}, "64"},
        EventCase{"AltGrOutsideAscii", {KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_RALT), Text("\xC4\x85")}, ""},
        EventCase{"ModeSwitch", {KeyDown(SDL_SCANCODE_7, SDLK_7, KMOD_MODE), Text("{")}, "123"},
        EventCase{"TextOfAnInputMethod", {Text("ab")}, "97 98"},
        EventCase{"TextAfterItsKeyWentUp",
                  {KeyDown(SDL_SCANCODE_W, SDLK_w), KeyUp(SDL_SCANCODE_W, SDLK_w), Text("w")},
                  "119"}),
    CaseName);

// One keyboard takes all the presses with no release between them, so each new combination must
// toggle by itself, four in total.
TEST(LiveKeyboard, FullScreenTogglesNeverReachTheGame) {
  LiveKeys live;
  live.Send({KeyDown(SDL_SCANCODE_F11, SDLK_F11)});
  live.Send({KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)});
  live.Send({KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT)});
  live.Send({KeyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT)});
  EXPECT_EQ(live.toggles, 4);
  // Held down, they neither toggle again nor type anything.
  live.Send({KeyDown(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true)}, 700 * Ms);
  // The last argument of KeyDown marks the event as the system's auto-repeat.
  live.Send({KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true)}, 700 * Ms);
  EXPECT_EQ(live.toggles, 4);
  // Three seconds is far past the time at which a held key repeats in the tests below, so an empty
  // stream shows that no toggle started a repeat, for example of Enter's 13.
  EXPECT_EQ(live.ReadAt(3000 * Ms), "");
}

TEST(LiveKeyboard, CtrlPauseIsCtrlBreak) {
  // Each Ctrl key gets a fresh keyboard and console, so the second cannot pass on what the first
  // one left.
  for (std::uint16_t ctrl : {KMOD_LCTRL, KMOD_RCTRL}) {
    LiveKeys live;
    live.Send({KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl)});
    // The break is recorded as a word of its own, not as a key byte.
    EXPECT_EQ(live.console.Read(), "Ctrl-Break");
  }
}

// Shift and Caps Lock together give a small p, so the repeats must reuse the text that arrived
// (112) and not work out a capital P (80) from the key and Shift.
TEST(LiveKeyboard, AHeldCharacterRepeatsAsTyped) {
  LiveKeys live;
  live.Send({KeyDown(SDL_SCANCODE_P, SDLK_p, KMOD_LSHIFT | KMOD_CAPS), Text("p")}, 0);
  // The first 112 is the press itself, the other two are repeats due by 600 ms.
  EXPECT_EQ(live.ReadAt(600 * Ms), "112 112 112");
}

// A key the PC did not have is no key of the PC keyboard: it leaves the repeat alone (what
// ends a repeat on every host is in KeyAdaptersTest).
TEST(LiveKeyboard, AKeyThePcHadNotLeavesTheRepeatAlone) {
  LiveKeys live;
  live.Send({KeyDown(SDL_SCANCODE_DOWN)}, 0);
  // Arrives while Down is held and before its first repeat. If it ended the repeat, the stream
  // would stop at a single "0 80".
  live.Send({KeyDown(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY)}, 100 * Ms);
  // One press and one repeat: the count runs from the press of Down at 0, not from the other key
  // at 100 ms.
  EXPECT_EQ(live.ReadAt(500 * Ms), "0 80 0 80");
}

// While Alt is held, keypad digits build up a character code instead of typing. Without Alt, the
// same KP_6 gives 0 77 and KP_5 nothing.
TEST(LiveKeyboard, AltWithKeypadDigits) {
  LiveKeys live;
  live.Send({KeyDown(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
             KeyDown(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_LALT), KeyUp(SDL_SCANCODE_KP_6),
             KeyDown(SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_LALT), KeyUp(SDL_SCANCODE_KP_5)});
  // Read before Alt goes up, to show that neither digit has typed anything by itself.
  EXPECT_EQ(live.console.Read(), "");
  live.Send({KeyUp(SDL_SCANCODE_LALT, SDLK_LALT)});
  // Releasing Alt types the collected number as one byte: 6, then 5, makes 65, a capital A.
  EXPECT_EQ(live.console.Read(), "65");
}

// Counts the scancodes for which PcKeyOf has a result: 102 + 3 + 1 = 106. A scancode that gains or
// loses its position changes the sum.
TEST(LiveKeyMapping, EveryPcKeyHasOnePosition) {
  using platform::live::PcKeyOf;
  int mapped = 0;
  // SDL_NUM_SCANCODES is the number of slots, not a key, so the loop stops before it. It counts in
  // int because a plain C++ enum has no ++, hence the cast below.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    if (PcKeyOf(static_cast<SDL_Scancode>(scancode))) ++mapped;
  }
  // The 102 keys of a PC keyboard, its three Windows keys, and the ISO key beside Enter,
  // which the PC counts as its backslash key.
  EXPECT_EQ(mapped, 106);
}

TEST(LiveKeyMapping, TextGivesItsAsciiCharacters) {
  using platform::live::TranslateText;
  EXPECT_EQ(TranslateText("ab").size(), 2u);
  // Four bytes go in and two keystrokes come out: the two bytes of the middle letter are dropped
  // together, and the letters around it stay.
  EXPECT_EQ(TranslateText("z\xC5\xBC"
                          "a")
                .size(),
            2u);                                       // z, z with dot, a
  EXPECT_TRUE(TranslateText("\xE2\x82\xAC").empty());  // euro sign
  EXPECT_TRUE(TranslateText("\x7F").empty());
}

}  // namespace
