#pragma once
// Keystrokes written as the bytes a program reads: "13" for Enter, "0 72" for Up, and ""
// for no keystroke at all, so that tables of expected keys read like the key stream.
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyBuffer.h"

namespace keystroke_text {

inline std::string Bytes(const platform::Keystroke& key) {
  if (key.extended) return "0 " + std::to_string(key.scanCode);
  return std::to_string(key.code);
}

inline std::string Bytes(const std::optional<platform::Keystroke>& key) {
  return key ? Bytes(*key) : std::string();
}

// Several keystrokes, separated by commas: "0 80, 0 80".
inline std::string Bytes(const std::vector<platform::Keystroke>& keys) {
  std::string text;
  for (const platform::Keystroke& key : keys) {
    if (!text.empty()) text += ", ";
    text += Bytes(key);
  }
  return text;
}

}  // namespace keystroke_text
