#pragma once
// Two game controllers as the game's keys, by the same rules on every host: the first
// controller plugged in plays the right side (and drives the menus), the second the left;
// a third waits until a side is free. The d-pad's Up and Down and the left stick's up and
// down are one direction, held while either holds it; the stick counts past half way and
// lets go only below a quarter, so that a stick held near the line does not flicker. A
// controller may be plugged in or pulled out at any time: a pulled-out side lets go of
// everything and is taken by the controller that waited longest. A host reports what its
// controllers do in these terms (SDL's events in platform/live/, the Gamepad API's states
// in platform/web/); HostKeys types the keys and repeats a held direction like a held key.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/host/ControllerKeys.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"

namespace platform::host {

class ControllerSides {
 public:
  // A host's name for a controller while it is plugged in (SDL's instance id, the Gamepad
  // API's index).
  using Id = std::int64_t;

  // How far the stick is pushed: -1 all the way up, 1 all the way down, as the Gamepad API
  // gives it (SDL's axis is its value over 32767). It is a direction from StickPressed on
  // and lets go of it below StickReleased: 16000 and 8000 on SDL's scale, so that every SDL
  // value falls on the same side of them as of those, and the browser's are taken as they
  // come.
  static constexpr double StickPressed = 16000.0 / 32767.0;
  static constexpr double StickReleased = 8000.0 / 32767.0;
  // Controllers beyond the two sides that may wait for one; more are not taken.
  static constexpr std::size_t MostWaiting = 8;

  explicit ControllerSides(HostKeys& keys) : keys_(keys) {}
  ControllerSides(const ControllerSides&) = delete;
  ControllerSides& operator=(const ControllerSides&) = delete;

  // A controller came: it takes the first free side, or waits for one.
  void PlugIn(Id id);
  // A controller went: its side lets go of everything, and the controller that waited
  // longest takes it.
  void PullOut(Id id);
  // The d-pad's Up and Down (ControllerButton's Up and Down), and A, B, Start, Back.
  void Button(Id id, ControllerButton button, bool pressed, Nanoseconds now);
  // The left stick's vertical position.
  void Stick(Id id, double deflection, Nanoseconds now);
  // The host's window or page lost the focus: nothing is held any more, and a direction
  // still held counts again from its next press.
  void LetGoOfEverything();

  // The side's slot the controller plays (0 the right, 1 the left), or -1: none, or waiting.
  int SlotOf(Id id) const;

 private:
  struct Slot {
    bool taken = false;
    Id id = 0;
    bool padUp = false;
    bool padDown = false;
    int stick = 0;  // -1 up, 0 middle, 1 down
    bool up = false;
    bool down = false;
  };

  Slot* SlotFor(Id id);
  // Up and Down from the d-pad and the stick together: a press when either starts, a
  // release when both have ended.
  void UpdateDirections(Slot& slot, std::size_t index, Nanoseconds now);

  HostKeys& keys_;
  std::array<Slot, HostKeys::ControllerSlots> slots_{};
  std::array<Id, MostWaiting> waiting_{};  // in the order they came
  std::size_t waitingCount_ = 0;
};

}  // namespace platform::host
