#pragma once
// The menu mechanics both menus share: taking a waiting key byte, and moving the white
// highlight one slot down or up over a column of buttons 50 rows apart.
#include <cstdint>

// Where a menu's buttons are: their inside columns, the rows of the empty slot 1 above
// them, and the step that writes the labels again after a move.
struct MenuColumn {
  std::int16_t Left;
  std::int16_t Right;
  std::int16_t StripTop;
  std::int16_t StripBottom;
  void (*RewriteLabels)();
};

// MenuKey := ReadKey if a key byte is waiting; otherwise MenuKey keeps its value.
void TakeMenuKey();

// White bar over the highlight slot; the fill goes back to solid cyan.
void PaintHighlight(std::int16_t left, std::int16_t right);

// The Down test and move: acts on MenuKey 80 (Down, or P) while MenuSelection is not 4.
void TestDownMove(const MenuColumn& column);
// The Up test and move: acts on MenuKey 72 (Up, or H) while MenuSelection is above 2.
void TestUpMove(const MenuColumn& column);
