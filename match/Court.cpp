#include "match/Court.h"

#include "match/CourtGeometry.h"
#include "match/ScreenBox.h"
#include "platform/Graph.h"

// The names are taken by value: the court works on its own copies. The text style is the
// one in force, as the menus left it. The outlines come after the bars, so the inner one
// lies on the band's innermost pixels.
void DrawCourt(std::string leftName, std::string rightName) {
  using namespace court;
  platform::SetFillStyle(platform::SolidFill, platform::Blue);
  BarOver(Band);
  platform::SetFillStyle(platform::SolidFill, platform::Black);
  BarOver(Field);
  platform::SetColor(platform::White);
  RectangleAround(OuterOutline);
  RectangleAround(InnerOutlineInnerLine);
  RectangleAround(InnerOutlineOuterLine);
  platform::OutTextXY(CaptionX, CaptionY, "Punkty");
  platform::OutTextXY(LeftNameX, NameY, leftName);
  platform::OutTextXY(RightNameX, NameY, rightName);
}
