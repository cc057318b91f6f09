#pragma once
// Up to two game controllers through SDL's GameController API, as keys of the game
// (host::HostKeys): the first controller plugged in plays the right side, the second the
// left. The d-pad and the left stick are Up and Down; A, B, Start and Back are buttons.
// A controller may be plugged in or pulled out at any time: a free side is taken by the
// next one plugged in (or by one that waited for a side), and a side keeps its controller
// while the other comes and goes.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"

namespace platform::live {

class LiveControllers {
 public:
  // The stick counts as a direction beyond this deflection (of 32767), and lets go of it
  // below the smaller one, so that a stick held near the edge does not flicker.
  static constexpr std::int16_t StickPressed = 16000;
  static constexpr std::int16_t StickReleased = 8000;

  explicit LiveControllers(host::HostKeys& keys) : keys_(keys) {}
  LiveControllers(const LiveControllers&) = delete;
  LiveControllers& operator=(const LiveControllers&) = delete;

  // Starts SDL's controller support; false when there is none (the keyboard still plays).
  // The controllers already plugged in arrive as events.
  bool Start();

  // Takes the controller events among any events, at `now`.
  void Handle(const SDL_Event& event, host::Nanoseconds now);

  // Which side's slot holds the controller with this SDL instance id, or -1.
  int SlotOf(SDL_JoystickID id) const;

 private:
  struct Slot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    bool padUp = false;
    bool padDown = false;
    int stick = 0;  // -1 up, 0 middle, 1 down
    bool up = false;
    bool down = false;
  };

  // The window lost the focus: SDL passes on no presses until it is back, so nothing may
  // go on repeating either; a direction held meanwhile counts from its next press.
  void LetGoOfEverything();
  void Attach(int deviceIndex);
  void Detach(SDL_JoystickID id);
  // Gives free slots to controllers that are plugged in but have none.
  void AttachWaiting();
  void Button(Slot& slot, std::size_t index, std::uint8_t button, bool pressed, host::Nanoseconds now);
  void Stick(Slot& slot, std::size_t index, std::int16_t value, host::Nanoseconds now);
  // Up and Down from the d-pad and the stick together: a press when either starts, a
  // release when both have ended.
  void UpdateDirections(Slot& slot, std::size_t index, host::Nanoseconds now);

  host::HostKeys& keys_;
  std::array<Slot, host::HostKeys::ControllerSlots> slots_{};
  bool started_ = false;
};

}  // namespace platform::live
