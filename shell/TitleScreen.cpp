#include "shell/TitleScreen.h"

#include "match/ScreenBox.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/MainMenu.h"
#include "shell/MenuGeometry.h"

// No text style is set before "MENU" and the labels: they take whatever style the last
// screen left, which is the bitmap font only on the first showing of a run. The buttons'
// frames come in the PC's order.
void DrawTitleScreen() {
  using namespace platform;
  using namespace menu;
  ClearDevice();
  SetFillStyle(SolidFill, Cyan);
  SetColor(White);
  BarOver(MenuBox);
  RectangleAround(Grown(MenuBox, 1));
  RectangleAround(Grown(MenuBox, 2));
  OutTextXY(MenuWordX, MenuWordY, "MENU");

  SetColor(Red);
  for (int slot = 2; slot <= 4; ++slot)
    BarOver(MainSlots.Slot(slot));
  RedrawMenuLabels();
  RectangleAround(Grown(MainSlots.Slot(4), 2));
  RectangleAround(Grown(MainSlots.Slot(4), 1));
  RectangleAround(Grown(MainSlots.Slot(2), 1));
  RectangleAround(Grown(MainSlots.Slot(2), 2));
  RectangleAround(Grown(MainSlots.Slot(3), 1));
  RectangleAround(Grown(MainSlots.Slot(3), 2));

  SetFillStyle(SolidFill, White);
  BarOver(LeftPanel);
  RectangleAround(Grown(LeftPanel, 1));
  RectangleAround(Grown(LeftPanel, 2));
  SetColor(Black);
  SetTextStyle(TriplexFont, VerticalDirection, 1);
  OutTextXY(LeftCreditX, LeftCreditY, "Tomen Wirdalek kl.Ia rok szkolny 2007/2008");

  SetColor(Red);
  BarOver(RightPanel);  // the fill is still white
  RectangleAround(Grown(RightPanel, 1));
  RectangleAround(Grown(RightPanel, 2));
  SetColor(Black);
  OutTextXY(RightCreditX, RightCreditY, "Opiekun prof. Ludwerin Trebulewicz");

  ReadKey();
}
