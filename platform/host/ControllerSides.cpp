/*
 * Assigns controllers to the two sides and turns their pad, stick and button reports into presses
 * and releases for HostKeys. Reports are matched to a slot by id, and those from a waiting or
 * unknown controller are dropped. Pad and stick changes are stored in the slot first, then
 * UpdateDirections merges them; the other buttons go straight through.
 */
#include "platform/host/ControllerSides.h"

#include <algorithm>

namespace platform::host {

// A controller already playing or waiting is ignored, so a repeated report cannot give it both
// sides.
void ControllerSides::PlugIn(Id id) {
  const auto waitingEnd = waiting_.begin() + static_cast<std::ptrdiff_t>(waitingCount_);
  if (SlotOf(id) >= 0 || std::find(waiting_.begin(), waitingEnd, id) != waitingEnd) return;
  for (Slot& slot : slots_) {
    if (slot.taken) continue;
    slot = Slot{};
    slot.taken = true;
    slot.id = id;
    return;
  }
  if (waitingCount_ < MostWaiting) waiting_[waitingCount_++] = id;
}

void ControllerSides::PullOut(Id id) {
  const auto waitingEnd = waiting_.begin() + static_cast<std::ptrdiff_t>(waitingCount_);
  waitingCount_ = static_cast<std::size_t>(std::remove(waiting_.begin(), waitingEnd, id) - waiting_.begin());
  const int found = SlotOf(id);
  if (found < 0) return;
  const auto index = static_cast<std::size_t>(found);
  keys_.ControllerGone(index);
  slots_[index] = Slot{};
  if (waitingCount_ == 0) return;
  // The controller leaves the queue before PlugIn is called; PlugIn would otherwise find it still
  // waiting and return without giving it the freed side.
  const Id next = waiting_[0];
  std::copy(waiting_.begin() + 1, waiting_.begin() + static_cast<std::ptrdiff_t>(waitingCount_),
            waiting_.begin());
  --waitingCount_;
  PlugIn(next);
}

int ControllerSides::SlotOf(Id id) const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].taken && slots_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

ControllerSides::Slot* ControllerSides::SlotFor(Id id) {
  const int found = SlotOf(id);
  return found < 0 ? nullptr : &slots_[static_cast<std::size_t>(found)];
}

void ControllerSides::Button(Id id, ControllerButton button, bool pressed, Nanoseconds now) {
  Slot* slot = SlotFor(id);
  if (!slot) return;
  const auto index = static_cast<std::size_t>(slot - slots_.data());
  switch (button) {
    case ControllerButton::Up:
      slot->padUp = pressed;
      UpdateDirections(*slot, index, now);
      return;
    case ControllerButton::Down:
      slot->padDown = pressed;
      UpdateDirections(*slot, index, now);
      return;
    case ControllerButton::A:
    case ControllerButton::B:
    case ControllerButton::Start:
    case ControllerButton::Back:
      break;
  }
  if (pressed) {
    keys_.ControllerDown(index, button, now);
  } else {
    keys_.ControllerUp(index, button);
  }
}

void ControllerSides::Stick(Id id, double deflection, Nanoseconds now) {
  Slot* slot = SlotFor(id);
  if (!slot) return;
  // The limits are about 0.49 and 0.24, and between them the old state holds: 0.6 presses Down,
  // 0.3 keeps it, 0.2 lets go. A jump from 0.6 to -0.3 also lets go, but Up needs about -0.49 or
  // beyond.
  int stick = slot->stick;
  if (deflection <= -StickPressed) {
    stick = -1;
  } else if (deflection >= StickPressed) {
    stick = 1;
  } else if (deflection > -StickReleased && deflection < StickReleased) {
    stick = 0;
  } else if ((stick < 0 && deflection > 0) || (stick > 0 && deflection < 0)) {
    stick = 0;  // swung past the middle without resting there
  }
  if (stick == slot->stick) return;
  slot->stick = stick;
  UpdateDirections(*slot, static_cast<std::size_t>(slot - slots_.data()), now);
}

void ControllerSides::LetGoOfEverything() {
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    Slot& slot = slots_[index];
    keys_.ControllerGone(index);
    // The slot stays taken, so the controller keeps its side. With the flags cleared, the next
    // report of a held direction counts as a new press.
    slot.padUp = slot.padDown = slot.up = slot.down = false;
    slot.stick = 0;
  }
}

void ControllerSides::UpdateDirections(Slot& slot, std::size_t index, Nanoseconds now) {
  // A direction is held by the pad or the stick; the keys hear only when that changes.
  const auto update = [&](bool& held, bool holding, ControllerButton direction) {
    // With the pad's Up held, pushing the stick up sends nothing, and Up is released only when
    // both have let go.
    if (holding == held) return;
    held = holding;
    if (holding) {
      keys_.ControllerDown(index, direction, now);
    } else {
      keys_.ControllerUp(index, direction);
    }
  };
  update(slot.up, slot.padUp || slot.stick < 0, ControllerButton::Up);
  update(slot.down, slot.padDown || slot.stick > 0, ControllerButton::Down);
}

}  // namespace platform::host
