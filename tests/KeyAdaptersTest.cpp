// Held keys the same through every key adapter: the shared keyboard as a host hands it PC
// keys, the live host's SDL events and the web host's browser events. Each scenario runs on
// each adapter on a hand-moved clock: the PC keyboard's pace (first repeat 500 ms after the
// press, then 10.9 a second), only the last key pressed repeating, the desktop's or the
// browser's own repeats counting for nothing, and a release, a modifier, a key that types
// nothing or the keyboard going elsewhere ending the repeat.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingConsole.h"
#include "SdlKeyEvents.h"
#include "platform/host/HostKeys.h"
#include "platform/live/LiveKeyboard.h"
#include "platform/web/BrowserKeys.h"

namespace {

using platform::host::KeyModifiers;
using platform::host::Nanoseconds;
using platform::host::PcKey;

constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

// The keys the scenarios hold: two letters, two arrows, two modifiers and a key that types
// nothing.
enum class Key { W, S, Up, Down, LeftShift, LeftCtrl, F12 };

// A host's way of handing keys to the shared keyboard, and the key stream it fills.
class KeyAdapter {
 public:
  virtual ~KeyAdapter() = default;
  // `desktopRepeat`: the window system's or the browser's own repeat of a held key.
  virtual void Press(Key key, Nanoseconds now, bool desktopRepeat) = 0;
  virtual void Release(Key key, Nanoseconds now) = 0;
  // The window lost the focus, the page its keyboard.
  virtual void LoseKeyboard(Nanoseconds now) = 0;

  // The key stream after the host looked at `now` for repeats.
  std::string ReadAt(Nanoseconds now) {
    keys.TypeDueRepeats(now);
    return console.Read();
  }

 protected:
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
};

// A host that hands the shared keyboard PC keys itself.
class SharedKeys : public KeyAdapter {
 public:
  void Press(Key key, Nanoseconds now, bool desktopRepeat) override {
    const Pc pc = Of(key);
    keys.KeyDown(pc.key, pc.modifiers, pc.character, now, desktopRepeat);
  }
  void Release(Key key, Nanoseconds) override { keys.KeyUp(Of(key).key); }
  void LoseKeyboard(Nanoseconds) override { keys.KeyboardLost(); }

 private:
  struct Pc {
    PcKey key;
    KeyModifiers modifiers;
    std::optional<std::uint8_t> character;
  };
  static Pc Of(Key key) {
    switch (key) {
      case Key::W:
        return {PcKey::W, {}, 'w'};
      case Key::S:
        return {PcKey::S, {}, 's'};
      case Key::Up:
        return {PcKey::Up, {}, std::nullopt};
      case Key::Down:
        return {PcKey::Down, {}, std::nullopt};
      case Key::LeftShift:
        return {PcKey::LeftShift, {.shift = true}, std::nullopt};
      case Key::LeftCtrl:
        return {PcKey::LeftCtrl, {.ctrl = true}, std::nullopt};
      case Key::F12:
        return {PcKey::F12, {}, std::nullopt};
    }
    return {PcKey::F12, {}, std::nullopt};
  }
};

// The live host: SDL's key events, a character key's text after it.
class LiveKeys : public KeyAdapter {
 public:
  void Press(Key key, Nanoseconds now, bool desktopRepeat) override {
    const Sdl sdl = Of(key);
    Send(sdl_events::KeyDown(sdl.scancode, sdl.symbol, sdl.modifiers, desktopRepeat), now);
    if (sdl.text != nullptr) Send(sdl_events::Text(sdl.text), now);
  }
  void Release(Key key, Nanoseconds now) override {
    const Sdl sdl = Of(key);
    Send(sdl_events::KeyUp(sdl.scancode, sdl.symbol), now);
  }
  void LoseKeyboard(Nanoseconds now) override { Send(sdl_events::FocusLost(), now); }

 private:
  struct Sdl {
    SDL_Scancode scancode;
    SDL_Keycode symbol;
    std::uint16_t modifiers;
    const char* text;
  };
  static Sdl Of(Key key) {
    switch (key) {
      case Key::W:
        return {SDL_SCANCODE_W, SDLK_w, KMOD_NONE, "w"};
      case Key::S:
        return {SDL_SCANCODE_S, SDLK_s, KMOD_NONE, "s"};
      case Key::Up:
        return {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, nullptr};
      case Key::Down:
        return {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, nullptr};
      case Key::LeftShift:
        return {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr};
      case Key::LeftCtrl:
        return {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, nullptr};
      case Key::F12:
        return {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, nullptr};
    }
    return {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, nullptr};
  }
  void Send(const SDL_Event& event, Nanoseconds now) { keyboard_.Handle(event, now); }

  platform::live::LiveKeyboard keyboard_{keys};
};

// The web host: the browser's key events, by position and meaning.
class WebKeys : public KeyAdapter {
 public:
  void Press(Key key, Nanoseconds now, bool desktopRepeat) override {
    platform::web::BrowserKey browser = Of(key);
    browser.repeat = desktopRepeat;
    platform::web::HandleKeyDown(browser, keys, now);
  }
  void Release(Key key, Nanoseconds) override { platform::web::HandleKeyUp(Of(key).code, keys); }
  void LoseKeyboard(Nanoseconds) override { keys.KeyboardLost(); }

 private:
  static platform::web::BrowserKey Of(Key key) {
    switch (key) {
      case Key::W:
        return {"KeyW", "w"};
      case Key::S:
        return {"KeyS", "s"};
      case Key::Up:
        return {"ArrowUp", "ArrowUp"};
      case Key::Down:
        return {"ArrowDown", "ArrowDown"};
      case Key::LeftShift:
        return {.code = "ShiftLeft", .key = "Shift", .shift = true};
      case Key::LeftCtrl:
        return {.code = "ControlLeft", .key = "Control", .ctrl = true};
      case Key::F12:
        return {"F12", "F12"};
    }
    return {"F12", "F12"};
  }
};

struct Adapter {
  const char* name;
  friend void PrintTo(const Adapter& adapter, std::ostream* out) { *out << adapter.name; }
  std::unique_ptr<KeyAdapter> (*make)();
};

const Adapter Adapters[] = {
    {"Shared", [] { return std::unique_ptr<KeyAdapter>(new SharedKeys); }},
    {"Live", [] { return std::unique_ptr<KeyAdapter>(new LiveKeys); }},
    {"Web", [] { return std::unique_ptr<KeyAdapter>(new WebKeys); }},
};

// One step of a scenario at a time in ms: a key goes down, repeats by the desktop, goes up;
// the keyboard goes elsewhere; or the key stream read at that time holds these bytes.
struct Step {
  enum Kind { Press, DesktopRepeat, Release, LoseKeyboard, Read } kind;
  double ms;
  Key key = Key::W;
  const char* bytes = "";
};

Step PressAt(double ms, Key key) {
  return {Step::Press, ms, key};
}
Step ReleaseAt(double ms, Key key) {
  return {Step::Release, ms, key};
}
Step ReadAt(double ms, const char* bytes) {
  return {Step::Read, ms, Key::W, bytes};
}

struct Scenario {
  const char* name;
  friend void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }
  std::vector<Step> steps;
};

// The desktop's repeats of a held S every 40 ms from 660 ms to just before 1000 ms.
std::vector<Step> DesktopRepeatsOfS() {
  std::vector<Step> steps{PressAt(0, Key::S)};
  for (double t = 660; t < 1000; t += 40)
    steps.push_back({Step::DesktopRepeat, t, Key::S});
  return steps;
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

const Scenario Scenarios[] = {
    // The first repeat 500 ms after the press; in the second after it, ten more at 10.9 a
    // second; the next due 11 x 91.74 ms = 1009.2 ms after the first.
    {"RepeatsAtThePcKeyboardsPace",
     {PressAt(1000, Key::W), ReadAt(1499, "119"), ReadAt(1500, "119"),
      ReadAt(2500, "119 119 119 119 119 119 119 119 119 119"), ReadAt(2509, ""), ReadAt(2510, "119")}},
    // The press and the PC's repeats at 500, 592, 683, 775, 867 and 959 ms.
    {"TheDesktopsRepeatsGiveNothing", Then(DesktopRepeatsOfS(), {ReadAt(1000, "115 115 115 115 115 115 115"),
                                                                 ReleaseAt(1000, Key::S), ReadAt(3000, "")})},
    {"OnlyTheLastKeyPressedRepeats",
     {PressAt(0, Key::W), PressAt(200, Key::Up), ReadAt(700, "119 0 72 0 72"), ReadAt(800, "0 72")}},
    {"ReleasingAKeyThatNoLongerRepeatsChangesNothing",
     {PressAt(0, Key::W), PressAt(200, Key::Up), ReleaseAt(300, Key::W), ReadAt(800, "119 0 72 0 72 0 72")}},
    // W, still held, does not take the repeats up again.
    {"ReleasingTheRepeatingKeyEndsTheRepeats",
     {PressAt(0, Key::W), PressAt(200, Key::Up), ReadAt(700, "119 0 72 0 72"), ReleaseAt(750, Key::Up),
      ReadAt(5000, "")}},
    {"AShortTapTypesOnce", {PressAt(0, Key::S), ReleaseAt(499, Key::S), ReadAt(5000, "115")}},
    {"ShiftEndsTheRepeat",
     {PressAt(0, Key::S), ReadAt(500, "115 115"), PressAt(550, Key::LeftShift), ReadAt(3000, ""),
      ReleaseAt(3000, Key::LeftShift), ReadAt(6000, "")}},
    {"CtrlEndsTheRepeat", {PressAt(0, Key::Down), PressAt(100, Key::LeftCtrl), ReadAt(2000, "0 80")}},
    {"AKeyThatTypesNothingDoesNotRepeat", {PressAt(0, Key::F12), ReadAt(2000, "")}},
    {"AKeyThatTypesNothingEndsTheRepeat", {PressAt(0, Key::S), PressAt(100, Key::F12), ReadAt(2000, "115")}},
    {"LosingTheKeyboardEndsTheRepeat",
     {PressAt(0, Key::Down), ReadAt(600, "0 80 0 80 0 80"), {Step::LoseKeyboard, 600}, ReadAt(5000, "")}},
};

class KeyAdapters : public testing::TestWithParam<std::tuple<Adapter, Scenario>> {};

TEST_P(KeyAdapters, HoldKeysAsThePcDid) {
  const auto& [adapter, scenario] = GetParam();
  const std::unique_ptr<KeyAdapter> keys = adapter.make();
  for (const Step& step : scenario.steps) {
    const auto now = static_cast<Nanoseconds>(step.ms * Ms);
    switch (step.kind) {
      case Step::Press:
        keys->Press(step.key, now, false);
        break;
      case Step::DesktopRepeat:
        keys->Press(step.key, now, true);
        break;
      case Step::Release:
        keys->Release(step.key, now);
        break;
      case Step::LoseKeyboard:
        keys->LoseKeyboard(now);
        break;
      case Step::Read:
        EXPECT_EQ(keys->ReadAt(now), step.bytes) << "at " << step.ms << " ms";
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KeyAdapters,
                         testing::Combine(testing::ValuesIn(Adapters), testing::ValuesIn(Scenarios)),
                         [](const testing::TestParamInfo<std::tuple<Adapter, Scenario>>& run) {
                           return std::string(std::get<0>(run.param).name) + "_" +
                                  std::get<1>(run.param).name;
                         });

}  // namespace
