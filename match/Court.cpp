#include "match/Court.h"

#include "platform/Graph.h"

// The names are taken by value: the court works on its own copies. The text style is the
// one in force, as the menus left it.
void DrawCourt(std::string leftName, std::string rightName) {
  platform::SetFillStyle(platform::SolidFill, 1);
  platform::Bar(40, 30, 600, 300);
  platform::SetFillStyle(platform::SolidFill, 0);
  platform::Bar(65, 55, 575, 275);
  platform::SetColor(15);
  platform::Rectangle(39, 29, 601, 301);
  platform::Rectangle(64, 54, 576, 276);
  platform::Rectangle(63, 53, 577, 277);
  platform::OutTextXY(290, 330, "Punkty");
  platform::OutTextXY(55, 350, leftName);
  platform::OutTextXY(540, 350, rightName);
}
