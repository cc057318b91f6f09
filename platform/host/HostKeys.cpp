/*
 * Merges keystrokes from the keyboard and both controllers into one stream, passed straight to the
 * sink. A press first hands on the repeats due by its time, so they precede the new key. Releases
 * carry no time and flush no repeats.
 */
#include "platform/host/HostKeys.h"

namespace platform::host {

PressOutcome HostKeys::KeyDown(PcKey key, KeyModifiers modifiers, std::optional<std::uint8_t> character,
                               Nanoseconds now, bool desktopRepeat) {
  // What was due before this press comes before it.
  TypeDueRepeats(now);
  const auto down = keyboard_.Press(key, modifiers, character, now, desktopRepeat);
  if (down.key) sink_.TakeKey(*down.key);
  if (down.action == HostAction::CtrlBreak) sink_.TakeBreak();
  return down;
}

void HostKeys::KeyUp(PcKey key) {
  // A release can type too: letting Alt go gives the character whose code was entered on the
  // keypad.
  if (const auto typed = keyboard_.Release(key)) sink_.TakeKey(*typed);
}

void HostKeys::ControllerDown(std::size_t slot, ControllerButton button, Nanoseconds now) {
  if (slot >= ControllerSlots) return;
  TypeDueRepeats(now);
  sink_.TakeKey(controllers_[slot].Press(button, now));
}

void HostKeys::ControllerUp(std::size_t slot, ControllerButton button) {
  if (slot < ControllerSlots) controllers_[slot].Release(button);
}

void HostKeys::ControllerGone(std::size_t slot) {
  if (slot < ControllerSlots) controllers_[slot].ReleaseAll();
}

void HostKeys::TypeDueRepeats(Nanoseconds now) {
  // Looks afresh after each repeat, so sources interleave: with slot 0 due at 450 ms, the keyboard
  // at 500 and now at 520, slot 0 goes first.
  for (;;) {
    const auto first = FirstRepeat();
    if (!first || first->time > now) return;
    // KeyboardSource is 2, one past the last slot, so it must never index controllers_.
    const auto key = first->source == KeyboardSource ? keyboard_.TakeDueRepeat(now)
                                                     : controllers_[first->source].TakeDueRepeat(now);
    // Without this exit, a source that keeps reporting a due repeat but yields none would loop
    // forever.
    if (!key) return;
    sink_.TakeKey(*key);
  }
}

std::optional<Nanoseconds> HostKeys::NextRepeat() const {
  const auto first = FirstRepeat();
  if (!first) return std::nullopt;
  return first->time;
}

// The keyboard first, then the controllers in slot order: the earliest due wins, the first
// of these on a tie.
std::optional<HostKeys::DueRepeat> HostKeys::FirstRepeat() const {
  std::optional<DueRepeat> first;
  if (const auto due = keyboard_.NextRepeat()) first = DueRepeat{*due, KeyboardSource};
  for (std::size_t slot = 0; slot < ControllerSlots; ++slot) {
    const auto due = controllers_[slot].NextRepeat();
    if (due && (!first || *due < first->time)) first = DueRepeat{*due, slot};
  }
  return first;
}

}  // namespace platform::host
