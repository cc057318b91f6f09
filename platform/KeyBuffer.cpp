/*
 * A ring of keystrokes, read byte by byte: a scan code held back goes out before the next
 * keystroke.
 */
#include "platform/KeyBuffer.h"

namespace platform {

bool KeyBuffer::Push(const Keystroke& key) {
  if (count_ >= Capacity) return false;
  // Wraps round: first_ 13 and count_ 4 give place 2.
  keys_[(first_ + count_) % Capacity] = key;
  ++count_;
  return true;
}

std::uint8_t KeyBuffer::Pop() {
  if (pendingScanCode_) {
    const std::uint8_t scan = *pendingScanCode_;
    pendingScanCode_.reset();
    return scan;
  }
  if (count_ == 0) return 0;
  const Keystroke key = keys_[first_];
  first_ = (first_ + 1) % Capacity;
  --count_;
  if (key.extended) {
    pendingScanCode_ = key.scanCode;
    return 0;
  }
  return key.code;
}

}  // namespace platform
