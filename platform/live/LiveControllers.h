#pragma once
// Game controllers through SDL's GameController API, handed to the shared rules
// (host::ControllerSides: which controller plays which side, the d-pad and the stick as one
// direction, plugging in and pulling out). Every controller plugged in is opened, so that
// one waiting for a side is known when a side comes free.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/host/ControllerSides.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"

namespace platform::live {

class LiveControllers {
 public:
  explicit LiveControllers(host::HostKeys& keys) : sides_(keys) {}
  LiveControllers(const LiveControllers&) = delete;
  LiveControllers& operator=(const LiveControllers&) = delete;

  // Starts SDL's controller support; false when there is none (the keyboard still plays).
  // The controllers already plugged in arrive as events.
  bool Start();

  // Takes the controller events among any events, at `now`.
  void Handle(const SDL_Event& event, host::Nanoseconds now);

  // Which side's slot the controller with this SDL instance id plays (0 right, 1 left), or -1.
  int SlotOf(SDL_JoystickID id) const { return sides_.SlotOf(id); }

 private:
  struct Open {
    SDL_JoystickID id;
    SDL_GameController* controller;
  };

  void Attach(int deviceIndex);
  void Detach(SDL_JoystickID id);
  void Button(SDL_JoystickID id, std::uint8_t button, bool pressed, host::Nanoseconds now);

  host::ControllerSides sides_;
  std::vector<Open> open_;
  bool started_ = false;
};

}  // namespace platform::live
