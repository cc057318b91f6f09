#pragma once
// Where the title screen and the two menus stand, in screen pixels; both corners of a bar
// are included. A menu is a column of four slots 50 rows apart: slot 1 the empty strip where
// the highlight starts, slots 2 to 4 its three cyan buttons, each framed by two lines just
// outside it. The title screen, both menus and the highlight's moves take their rows and
// columns from here (random play's checks keep their own, as an independent oracle).
#include <cstdint>

#include "match/ScreenBox.h"

namespace menu {

inline constexpr std::int16_t SlotPitch = 50;   // rows from one slot to the next
inline constexpr std::int16_t SlotHeight = 30;  // from a slot's top row to its bottom row
// A label's row: this far below the top of its button.
inline constexpr std::int16_t LabelDrop = 13;

// A menu's column of slots: the buttons' inside columns and slot 1's top row.
struct SlotColumn {
  std::int16_t Left;
  std::int16_t Right;
  std::int16_t FirstSlotTop;

  // Slot 1 to 4.
  constexpr ScreenBox Slot(int slot) const {
    const auto top = static_cast<std::int16_t>(FirstSlotTop + (slot - 1) * SlotPitch);
    return {Left, top, Right, static_cast<std::int16_t>(top + SlotHeight)};
  }
  constexpr std::int16_t LabelRow(int slot) const {
    return static_cast<std::int16_t>(Slot(slot).Y1 + LabelDrop);
  }
};

// The main menu under the "MENU" box, and the level menu beside it, one slot lower.
inline constexpr SlotColumn MainSlots{260, 380, 100};
inline constexpr SlotColumn LevelSlots{390, 510, 150};

// The labels' first columns: "2 Graczy", "Vs Komputer" and "KONIEC"; the three levels'.
inline constexpr std::int16_t MainLabelColumns[3] = {287, 280, 300};
inline constexpr std::int16_t LevelLabelColumn = 420;

// The "MENU" box and its word.
inline constexpr ScreenBox MenuBox{270, 50, 370, 90};
inline constexpr std::int16_t MenuWordX = 305;
inline constexpr std::int16_t MenuWordY = 67;

// The credit panels on either side, their lines written downwards.
inline constexpr ScreenBox LeftPanel{50, 70, 100, 450};
inline constexpr std::int16_t LeftCreditX = 77;
inline constexpr std::int16_t LeftCreditY = 95;
inline constexpr ScreenBox RightPanel{520, 70, 570, 450};
inline constexpr std::int16_t RightCreditX = 548;
inline constexpr std::int16_t RightCreditY = 120;

}  // namespace menu
