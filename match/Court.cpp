#include "match/Court.h"

#include "match/CourtGeometry.h"
#include "platform/Graph.h"

namespace {

void BarOver(const court::Box& box) {
  platform::Bar(box.X1, box.Y1, box.X2, box.Y2);
}

void RectangleAround(const court::Box& box) {
  platform::Rectangle(box.X1, box.Y1, box.X2, box.Y2);
}

}  // namespace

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
