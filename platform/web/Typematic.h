#pragma once
// The keyboard's own repeat, as a PC keyboard makes it: the key pressed last repeats
// 500 ms after it went down and then 10.9 times a second, one keystroke each time, until it
// is released or another key goes down. The browser's own repeats are not used: their pace
// is the desktop's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/KeyBuffer.h"
#include "platform/host/Nanoseconds.h"

namespace platform::web {

using host::Nanoseconds;
using host::NanosecondsPerMillisecond;

class Typematic {
 public:
  static constexpr Nanoseconds FirstRepeat = 500 * NanosecondsPerMillisecond;
  // 10.9 repeats a second, counted from the first one so that no rounding adds up.
  static constexpr Nanoseconds RepeatTime(std::int64_t repeat) {
    return FirstRepeat + (repeat - 1) * 10'000'000'000 / 109;
  }

  // A key went down at `now`. `key` is what it types, if anything: a key that types
  // nothing (Shift, a page key) still ends the repeat of the one before.
  void Pressed(std::string_view physicalKey, std::optional<Keystroke> key, Nanoseconds now) {
    held_.reset();
    if (!key) return;
    held_ = Held{std::string(physicalKey), *key, now, 1};
  }

  // A key went up; only the repeating key's release matters.
  void Released(std::string_view physicalKey) {
    if (held_ && held_->physicalKey == physicalKey) held_.reset();
  }

  // The page lost the keyboard: no key-up will come for what is held.
  void ReleasedAll() { held_.reset(); }

  // When the next repeat is due, if a key is held.
  std::optional<Nanoseconds> NextRepeat() const {
    if (!held_) return std::nullopt;
    return held_->pressedAt + RepeatTime(held_->repeats);
  }

  // Hands every repeat due by `now` to `type`, in order.
  template <typename TypeKey>
  void TakeDue(Nanoseconds now, TypeKey&& type) {
    while (held_ && held_->pressedAt + RepeatTime(held_->repeats) <= now) {
      ++held_->repeats;
      type(held_->key);
    }
  }

 private:
  struct Held {
    std::string physicalKey;
    Keystroke key;
    Nanoseconds pressedAt;
    std::int64_t repeats;  // the number of the next repeat, from 1
  };
  std::optional<Held> held_;
};

}  // namespace platform::web
