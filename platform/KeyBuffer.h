#pragma once
// The keyboard buffer: keystrokes in the order typed, bounded like a PC's. A keystroke is
// one byte, or two (0 and a scan code) for a key without a character; a two-byte key takes
// one place and is never split, and a keystroke that does not fit is dropped whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

struct Keystroke {
  std::uint8_t code;          // the character, or 0 for a key without one
  std::uint8_t scanCode = 0;  // the second byte, used only when code is 0
  bool extended = false;      // true: two bytes, 0 then scanCode

  static Keystroke Character(std::uint8_t c) { return {c, 0, false}; }
  static Keystroke Extended(std::uint8_t scan) { return {0, scan, true}; }
};

class KeyBuffer {
 public:
  static constexpr std::size_t Capacity = 15;

  bool Push(const Keystroke& key);
  bool Empty() const { return count_ == 0 && !pendingScanCode_; }
  // Takes the next byte: the first byte of a two-byte key leaves its second waiting.
  std::uint8_t Pop();
  // Keystrokes in the buffer. Taking the first byte of a two-byte key frees its place;
  // its second byte then waits on its own until the next read, as on a PC.
  std::size_t Size() const { return count_; }

 private:
  // A ring of the places: `count_` keystrokes from `first_` on.
  std::array<Keystroke, Capacity> keys_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::optional<std::uint8_t> pendingScanCode_;
};

}  // namespace platform
