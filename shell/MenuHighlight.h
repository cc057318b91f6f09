#pragma once
// The menu mechanics both menus share: taking a waiting key byte, and moving the white
// highlight one slot down or up over a menu's column of slots.
#include <cstdint>

#include "shell/MenuGeometry.h"

// A menu as its highlight moves over it: its slots, and its labels' drawing step
// (RedrawMenuLabels, DrawLevelLabels), which writes the labels again after a move.
struct MenuColumn {
  menu::SlotColumn Slots;
  void (*DrawLabels)();
};

// MenuKey := ReadKey if a key byte is waiting; otherwise MenuKey keeps its value.
void TakeMenuKey();

// White bar over the highlight slot; the fill goes back to solid cyan.
void PaintHighlight(std::int16_t left, std::int16_t right);

// The Down step: on MenuKey ScanCodeDown (Down, or P) while MenuSelection is not 4, the
// highlight moves one slot down.
void HandleDownKey(const MenuColumn& column);
// The Up step: on MenuKey ScanCodeUp (Up, or H) while MenuSelection is above 2, the
// highlight moves one slot up.
void HandleUpKey(const MenuColumn& column);
