#pragma once
// The page's one way of hosting a console, for whichever console plays in it (the local
// one, an online one): its clock, its turns (the game is written as blocking procedures, so
// wherever it waits it is suspended through the page's one waiting import, and it gives the
// page a turn when it has run long without waiting), its picture, its text, and its key
// events and gamepads, which arrive while the game is suspended.
#include <optional>
#include <string_view>

#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/web/BrowserGamepads.h"
#include "platform/web/BrowserKeys.h"

namespace platform::web {

class PageHost {
 public:
  PageHost();
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // The page's steady clock.
  static host::Nanoseconds Now();

  // Gives the page its turn when the game has run long without waiting: in a browser
  // nothing arrives (key events, pictures, messages) while the game runs.
  void TakeTurnIfDue();
  // Suspends the game until the clock reaches `wakeAt` (never: nothing), or, with
  // `wakeOnKey`, a key event arrives; it may return early.
  void Suspend(std::optional<host::Nanoseconds> wakeAt, bool wakeOnKey);
  // The program is over: the game stays suspended for good, its last picture on the page.
  [[noreturn]] void SuspendForGood();

  // The page paints the frame buffer at its next animation frame.
  static void ShowPicture();
  static void Write(std::string_view text);

  // From now on the page's keys and gamepads type into `keys`; before, the page keeps its
  // keys to itself and the gamepads type nothing.
  void PlayInto(host::HostKeys& keys);
  KeyAction KeyWentDown(const BrowserKey& key);
  void KeyWentUp(std::string_view code);
  // The page lost the focus: nothing of the keyboard or the gamepads is held any more.
  void KeysReleased();
  bool GamepadSeen(int index, const GamepadState& state);

 private:
  // Longest stretch the game runs without giving the page its turn (key events, pictures).
  static constexpr host::Nanoseconds LongestRun = 10 * host::NanosecondsPerMillisecond;

  host::Nanoseconds resumedAt_;
  host::HostKeys* keys_ = nullptr;
  std::optional<BrowserGamepads> gamepads_;
};

}  // namespace platform::web
