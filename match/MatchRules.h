#pragma once
// What sets one match kind apart from the other. The rally code is shared by both kinds and
// reads every difference from here; each kind describes itself once, in its own file.
#include <cstdint>
#include <string_view>

struct MatchRules {
  // The side names that the court shows under each side.
  std::string_view LeftName;
  std::string_view RightName;
  // The key pass: acts on MatchKey.
  void (*HandleKey)();
  // Runs after every frame (never after a key pass), before the pass tests RallyState;
  // nullptr for a kind that does nothing there.
  void (*AfterFrame)();
  // true: LeftTurn becomes LeftSidesTurn as the first step of every rally, before anything
  // is drawn.
  bool RallyStartsWithLeftTurn;
  // true: the serve's first draw sets LeftTurn to the side that it sends the ball toward;
  // false: the serve leaves LeftTurn alone.
  bool ServeSetsLeftTurn;
  // The Winner code of the left side's fifth point.
  std::uint8_t LeftSideWinner;
};
