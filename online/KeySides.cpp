/*
 * Works out whether a key means up or down and rebuilds it as the arrow or letter of the given
 * side; a key with no direction comes back unchanged.
 */
#include "online/KeySides.h"

#include <optional>

namespace online {
namespace {

constexpr std::uint8_t UpScanCode = 72;
constexpr std::uint8_t DownScanCode = 80;

enum class Direction { Up, Down };

std::optional<Direction> DirectionOf(const platform::Keystroke& key) {
  const std::uint8_t value = key.extended ? key.scanCode : key.code;
  // The letters H and P have the character codes 72 and 80, so they match the same two constants
  // as the arrows.
  if (key.extended || value == 'H' || value == 'P') {
    if (value == UpScanCode) return Direction::Up;
    if (value == DownScanCode) return Direction::Down;
    return std::nullopt;
  }
  if (value == 'w') return Direction::Up;
  if (value == 's') return Direction::Down;
  return std::nullopt;
}

}  // namespace

platform::Keystroke ForSide(Side side, const platform::Keystroke& key) {
  const std::optional<Direction> direction = DirectionOf(key);
  if (!direction) return key;
  if (side == Side::Right) {
    return platform::Keystroke::Extended(*direction == Direction::Up ? UpScanCode : DownScanCode);
  }
  return platform::Keystroke::Character(*direction == Direction::Up ? 'w' : 's');
}

}  // namespace online
