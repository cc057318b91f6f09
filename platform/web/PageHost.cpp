/*
 * Turns the page's clock into nanoseconds, suspends the game through paletki_wait and hands key
 * and gamepad events to the console's keys. Suspend notes when the game resumed, and TakeTurnIfDue
 * measures the current run from there. Until PlayInto has been called, keys are left to the
 * browser and gamepads are ignored.
 */
#include "platform/web/PageHost.h"

#include <emscripten.h>

#include <cmath>

#include "platform/web/PageImports.h"

namespace platform::web {
namespace {
constexpr double NanosecondsPerMillisecondDouble = 1e6;
}

PageHost::PageHost() : resumedAt_(Now()) {}

host::Nanoseconds PageHost::Now() {
  return static_cast<host::Nanoseconds>(std::llround(emscripten_get_now() * NanosecondsPerMillisecondDouble));
}

void PageHost::TakeTurnIfDue() {
  const host::Nanoseconds now = Now();
  // Waking at `now`, a time already reached, asks for the page's turn without a delay.
  if (now - resumedAt_ > LongestRun) Suspend(now, false);
}

void PageHost::Suspend(std::optional<host::Nanoseconds> wakeAt, bool wakeOnKey) {
  paletki_wait(wakeAt ? static_cast<double>(*wakeAt) / NanosecondsPerMillisecondDouble : -1.0,
               wakeOnKey ? 1 : 0);
  resumedAt_ = Now();
}

void PageHost::SuspendForGood() {
  // Suspend may return early, so the loop is what keeps this from ever returning.
  for (;;)
    Suspend(std::nullopt, false);
}

void PageHost::ShowPicture() {
  paletki_show_picture();
}

void PageHost::Write(std::string_view text) {
  paletki_write(text.data(), static_cast<int>(text.size()));
}

void PageHost::PlayInto(host::HostKeys& keys) {
  keys_ = &keys;
  gamepads_.emplace(keys);
}

KeyAction PageHost::KeyWentDown(const BrowserKey& key) {
  if (keys_ == nullptr) return KeyAction::Browser;
  return HandleKeyDown(key, *keys_, Now());
}

void PageHost::KeyWentUp(std::string_view code) {
  if (keys_ != nullptr) HandleKeyUp(code, *keys_);
}

void PageHost::KeysReleased() {
  if (keys_ != nullptr) keys_->KeyboardLost();
  if (gamepads_) gamepads_->LetGoOfEverything();
}

bool PageHost::GamepadSeen(int index, const GamepadState& state) {
  return gamepads_ && gamepads_->Update(index, state, Now());
}

}  // namespace platform::web
