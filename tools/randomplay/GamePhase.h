#pragma once
// What the game is doing, as random play tells it from the console calls it sees: which
// wait a ReadKey belongs to, which pauses are frames, star-field or disc-grid pauses.
#include <cstdint>
#include <string_view>

namespace randomplay {

enum class Phase : std::uint8_t {
  Start,        // before the first key wait
  Title,        // the title screen waits for its key
  Menu,         // the main menu or the level menu polls the keyboard
  StarField,    // the backdrop's pauses
  ServeWait,    // the rally set-up waits for Enter
  Rally,        // the rally loop: key passes and frames
  PointWait,    // the key after a point
  VictoryGrid,  // the disc grid's pauses
  VictoryWait,  // the key that closes the victory screen
};

enum class MatchKind : std::uint8_t { None, TwoPlayer, Computer };

constexpr std::string_view PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Start:
      return "start";
    case Phase::Title:
      return "title screen";
    case Phase::Menu:
      return "menu";
    case Phase::StarField:
      return "star field";
    case Phase::ServeWait:
      return "wait for the serve";
    case Phase::Rally:
      return "rally";
    case Phase::PointWait:
      return "key after a point";
    case Phase::VictoryGrid:
      return "disc grid";
    case Phase::VictoryWait:
      return "victory message";
  }
  return "?";
}

// What a menu poll belongs to: the two menus share their variables but not their rows.
enum class MenuKind : std::uint8_t { Main, Level, Unknown };

}  // namespace randomplay
