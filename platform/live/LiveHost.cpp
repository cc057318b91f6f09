#include "platform/live/LiveHost.h"

#include <algorithm>

#include "platform/live/WindowEvents.h"
#include "platform/posix/MonotonicClock.h"

namespace platform::live {

LiveHost::LiveHost() {
  posix::TightenTimerSlack();
  keyboard_.emplace(idleKeys_);
}

bool LiveHost::Open() {
  if (display_.IsOpen()) return true;
  if (!display_.Open()) return false;
  // SDL does not read the joysticks at each pump of its events: TakeEvents does, as often
  // as they matter.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  wakeEvent_ = SDL_RegisterEvents(1);
  return true;
}

void LiveHost::PlayInto(host::HostKeys& keys) {
  keyboard_.emplace(keys);
  controllers_.reset();
  controllers_.emplace(keys);
  controllers_->Start();
}

void LiveHost::TakeEvents(Listener& listener) {
  if (!display_.IsOpen()) return;
  // The window system's events first, then the joysticks', in the order SDL's own pump
  // takes them; then the queue (also what other threads pushed), without pumping again.
  const host::Nanoseconds now = posix::MonotonicNow();
  if (displayAsked_ || now - lastWindowSystemLook_ >= WindowSystemLookInterval ||
      !display_.WindowSystemQuiet()) {
    SDL_PumpEvents();
    lastWindowSystemLook_ = now;
    displayAsked_ = false;
  }
  UpdateJoysticks(now);
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    HandleEvent(event, listener);
}

void LiveHost::UpdateJoysticks(host::Nanoseconds now) {
  if (SDL_NumJoysticks() == 0 && now - lastJoystickLook_ < JoystickArrivalLookInterval) return;
  SDL_JoystickUpdate();
  lastJoystickLook_ = now;
}

void LiveHost::WaitForEvent(host::Nanoseconds until, Listener& listener) {
  const host::Nanoseconds now = posix::MonotonicNow();
  if (until <= now) return;
  if (SDL_NumJoysticks() > 0) {
    // SDL sees a joystick's changes only when its events are pumped, so with one plugged in
    // its own event wait wakes every millisecond. Looking now and then costs far less.
    posix::SleepUntil(std::min(until, now + JoystickLookInterval));
    return;
  }
  if (!display_.IsOpen() || until - now <= EventWaitMargin) {
    posix::SleepUntil(until);
    return;
  }
  // Long enough to block on the event queue: a key, a close, an expose or a wake-up ends it.
  const auto timeout = static_cast<int>((until - now - EventWaitMargin) / host::NanosecondsPerMillisecond);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(timeout, 1)) != 0) HandleEvent(event, listener);
}

void LiveHost::Wake() {
  // SDL's queue takes events from any thread, and an event ends the event wait; one is
  // enough until the events are taken.
  if (wakeEvent_ == 0 || wakePending_.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

bool LiveHost::Present(const FrameBuffer& screen, bool whole) {
  displayAsked_ = true;
  return display_.Present(screen, whole);
}

void LiveHost::HandleEvent(const SDL_Event& event, Listener& listener) {
  // A wake-up only ends the wait: what woke it is taken in by whoever waited.
  if (event.type == wakeEvent_) {
    wakePending_ = false;
    return;
  }
  // What an event sets off may ask the display something.
  displayAsked_ = true;
  // Every event goes to the keyboard, which also needs to know what came between a key
  // and its text.
  const host::Nanoseconds now = posix::MonotonicNow();
  const host::HostAction action = keyboard_->Handle(event, now);
  if (action == host::HostAction::ToggleFullScreen) {
    display_.ToggleFullScreen();
    redisplay_ = true;
  }
  if (controllers_) controllers_->Handle(event, now);
  if (AsksForRedisplay(event)) redisplay_ = true;
  listener.EventTaken(event, action);
}

}  // namespace platform::live
