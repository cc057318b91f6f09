#include "shell/TitleScreen.h"

#include "platform/Crt.h"
#include "platform/Graph.h"

// No text style is set before "MENU" and the labels: they take whatever style the last
// screen left, which is the bitmap font only on the first showing of a run.
void DrawTitleScreen() {
  using namespace platform;
  ClearDevice();
  SetFillStyle(SolidFill, Cyan);
  SetColor(White);
  Bar(270, 50, 370, 90);
  Rectangle(269, 49, 371, 91);
  Rectangle(268, 48, 372, 92);
  OutTextXY(305, 67, "MENU");

  SetColor(Red);
  Bar(260, 150, 380, 180);
  Bar(260, 200, 380, 230);
  Bar(260, 250, 380, 280);
  OutTextXY(287, 163, "2 Graczy");
  OutTextXY(280, 213, "Vs Komputer");
  OutTextXY(300, 263, "KONIEC");
  Rectangle(258, 248, 382, 282);
  Rectangle(259, 249, 381, 281);
  Rectangle(259, 149, 381, 181);
  Rectangle(258, 148, 382, 182);
  Rectangle(259, 199, 381, 231);
  Rectangle(258, 198, 382, 232);

  SetFillStyle(SolidFill, White);
  Bar(50, 70, 100, 450);
  Rectangle(49, 69, 101, 451);
  Rectangle(48, 68, 102, 452);
  SetColor(Black);
  SetTextStyle(TriplexFont, VerticalDirection, 1);
  OutTextXY(77, 95, "Tomen Wirdalek kl.Ia rok szkolny 2007/2008");

  SetColor(Red);
  Bar(520, 70, 570, 450);  // the fill is still white
  Rectangle(519, 69, 571, 451);
  Rectangle(518, 68, 572, 452);
  SetColor(Black);
  OutTextXY(548, 120, "Opiekun prof. Ludwerin Trebulewicz");

  ReadKey();
}
