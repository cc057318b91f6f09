#include "shell/MenuHighlight.h"

#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/MenuState.h"

void TakeMenuKey() {
  if (platform::KeyPressed()) Menu.MenuKey = platform::ReadKey();
}

void PaintHighlight(std::int16_t left, std::int16_t right) {
  platform::SetFillStyle(platform::SolidFill, platform::White);
  platform::Bar(left, Menu.HighlightTop, right, Menu.HighlightBottom);
  platform::SetFillStyle(platform::SolidFill, platform::Cyan);
}

// Slot 1's strip is painted black on every Down, so the cyan bar that the first Down
// leaves there is never seen. A move spends MenuKey, so it acts on nothing more in the
// same pass.
void TestDownMove(const MenuColumn& column) {
  if (Menu.MenuKey != platform::ScanCodeDown || Menu.MenuSelection == 4) return;
  Menu.HighlightTop += 50;
  Menu.HighlightBottom += 50;
  PaintHighlight(column.Left, column.Right);
  platform::Bar(column.Left, Menu.HighlightTop - 50, column.Right, Menu.HighlightBottom - 50);
  platform::SetFillStyle(platform::SolidFill, platform::Black);
  platform::Bar(column.Left, column.StripTop, column.Right, column.StripBottom);
  Menu.MenuKey = SpentMenuKey;
  Menu.MenuSelection += 1;
  column.RewriteLabels();
}

void TestUpMove(const MenuColumn& column) {
  if (Menu.MenuKey != platform::ScanCodeUp || Menu.MenuSelection <= 2) return;
  Menu.HighlightTop -= 50;
  Menu.HighlightBottom -= 50;
  PaintHighlight(column.Left, column.Right);
  platform::Bar(column.Left, Menu.HighlightTop + 50, column.Right, Menu.HighlightBottom + 50);
  Menu.MenuKey = SpentMenuKey;
  Menu.MenuSelection -= 1;
  column.RewriteLabels();
}
