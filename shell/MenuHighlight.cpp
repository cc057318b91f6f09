#include "shell/MenuHighlight.h"

#include "match/ScreenBox.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/MenuState.h"

using menu::SlotPitch;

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
void HandleDownKey(const MenuColumn& column) {
  if (Menu.MenuKey != platform::ScanCodeDown || Menu.MenuSelection == 4) return;
  const menu::SlotColumn& slots = column.Slots;
  Menu.HighlightTop += SlotPitch;
  Menu.HighlightBottom += SlotPitch;
  PaintHighlight(slots.Left, slots.Right);
  platform::Bar(slots.Left, Menu.HighlightTop - SlotPitch, slots.Right, Menu.HighlightBottom - SlotPitch);
  platform::SetFillStyle(platform::SolidFill, platform::Black);
  BarOver(slots.Slot(1));
  Menu.MenuKey = SpentMenuKey;
  Menu.MenuSelection += 1;
  column.DrawLabels();
}

void HandleUpKey(const MenuColumn& column) {
  if (Menu.MenuKey != platform::ScanCodeUp || Menu.MenuSelection <= 2) return;
  const menu::SlotColumn& slots = column.Slots;
  Menu.HighlightTop -= SlotPitch;
  Menu.HighlightBottom -= SlotPitch;
  PaintHighlight(slots.Left, slots.Right);
  platform::Bar(slots.Left, Menu.HighlightTop + SlotPitch, slots.Right, Menu.HighlightBottom + SlotPitch);
  Menu.MenuKey = SpentMenuKey;
  Menu.MenuSelection -= 1;
  column.DrawLabels();
}
