/*
 * Queues whole keystrokes and hands them out byte by byte, a waiting scan code ahead of the next
 * keystroke.
 */
#include "platform/KeyBuffer.h"

namespace platform {

bool KeyBuffer::Push(const Keystroke& key) {
  if (keys_.size() >= Capacity) return false;
  keys_.push_back(key);
  return true;
}

std::uint8_t KeyBuffer::Pop() {
  if (pendingScanCode_) {
    const std::uint8_t scan = *pendingScanCode_;
    pendingScanCode_.reset();
    return scan;
  }
  // An empty buffer gives 0, just like the first byte of an extended key; Empty tells them apart
  // beforehand.
  if (keys_.empty()) return 0;
  const Keystroke key = keys_.front();
  keys_.pop_front();
  if (key.extended) {
    pendingScanCode_ = key.scanCode;
    return 0;
  }
  return key.code;
}

}  // namespace platform
