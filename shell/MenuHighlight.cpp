#include "shell/MenuHighlight.h"

#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/MenuState.h"

namespace {

// 90 is a key byte no menu test matches, so a moved highlight acts on nothing more in
// the same pass.
constexpr std::uint8_t SpentKey = 90;
constexpr std::uint8_t DownKey = 80;
constexpr std::uint8_t UpKey = 72;

}  // namespace

void TakeMenuKey() {
  if (platform::KeyPressed()) Menu.MenuKey = platform::ReadKey();
}

void PaintHighlight(std::int16_t left, std::int16_t right) {
  platform::SetFillStyle(platform::SolidFill, 15);
  platform::Bar(left, Menu.HighlightTop, right, Menu.HighlightBottom);
  platform::SetFillStyle(platform::SolidFill, 3);
}

// Slot 1's strip is painted black on every Down, so the cyan bar that the first Down
// leaves there is never seen.
void TestDownMove(const MenuColumn& column) {
  if (Menu.MenuKey != DownKey || Menu.MenuSelection == 4) return;
  Menu.HighlightTop += 50;
  Menu.HighlightBottom += 50;
  PaintHighlight(column.Left, column.Right);
  platform::Bar(column.Left, Menu.HighlightTop - 50, column.Right, Menu.HighlightBottom - 50);
  platform::SetFillStyle(platform::SolidFill, 0);
  platform::Bar(column.Left, column.StripTop, column.Right, column.StripBottom);
  Menu.MenuKey = SpentKey;
  Menu.MenuSelection += 1;
  column.RewriteLabels();
}

void TestUpMove(const MenuColumn& column) {
  if (Menu.MenuKey != UpKey || Menu.MenuSelection <= 2) return;
  Menu.HighlightTop -= 50;
  Menu.HighlightBottom -= 50;
  PaintHighlight(column.Left, column.Right);
  platform::Bar(column.Left, Menu.HighlightTop + 50, column.Right, Menu.HighlightBottom + 50);
  Menu.MenuKey = SpentKey;
  Menu.MenuSelection -= 1;
  column.RewriteLabels();
}
