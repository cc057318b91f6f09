#include "match/Victory.h"

#include <cstdint>
#include <string>

#include "match/MatchState.h"
#include "platform/Crt.h"
#include "platform/Graph.h"

namespace {

// 47 rows by 70 columns of discs; columns 65 to 70 lie beyond the right edge and are drawn
// all the same.
void DrawDiscGrid() {
  for (std::int16_t row = 1; row <= 47; ++row) {
    const std::int16_t y = static_cast<std::int16_t>(1 + 10 * row);
    for (std::int16_t column = 1; column <= 70; ++column) {
      const std::int16_t x = static_cast<std::int16_t>(-5 + 10 * column);
      platform::SetColor(
          static_cast<std::uint16_t>(platform::Random(9) + platform::Blue));  // up to light blue
      platform::Delay(1);
      for (std::uint16_t radius = 1; radius <= 5; ++radius) {
        platform::Circle(x, y, radius);
      }
    }
  }
}

}  // namespace

// No colour is set after the grid: the message takes the colour of the last disc.
void ShowVictory() {
  DrawDiscGrid();
  platform::ClearDevice();
  if (Match.Winner == LeftPlayerWon || Match.Winner == RightPlayerWon) {
    platform::OutTextXY(230, 200, "Gracz   wygral!!!!!!");
    const std::string winnerText = platform::DecimalText(Match.Winner);
    platform::OutTextXY(275, 200, winnerText);
  }
  if (Match.Winner == ComputerWon) platform::OutTextXY(230, 200, "Komputer zwyciezca!!!!");
  Match.Winner = NoWinner;
  platform::ReadKey();
}
