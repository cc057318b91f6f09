#pragma once
// The menu and start-up variables, shared by the main menu and the level menu. Global for
// the whole run and zero at start; MenuKey alone carries meaning from one menu to the next.
#include <cstdint>

// The key byte that every highlight move leaves in MenuKey: the letter Z, which no menu test
// matches, so the same pass acts on nothing more. A match hands back the same letter
// (MatchLastKey), and the main menu puts it there too.
inline constexpr std::uint8_t SpentMenuKey = 'Z';  // 90

// Values of MenuDone.
inline constexpr std::uint8_t MenuRunning = 0;
inline constexpr std::uint8_t MenuFinished = 2;  // the loop stops at the end of this pass

struct MenuState {
  std::int16_t GraphDriver = 0;
  std::int16_t GraphMode = 0;
  std::uint8_t MenuKey = 0;        // the last key byte a menu took; SpentMenuKey after every move and match
  std::uint8_t MenuSelection = 0;  // slot 1 (none) to 4
  std::int16_t HighlightTop = 0;
  std::int16_t HighlightBottom = 0;  // always HighlightTop + menu::SlotHeight
  std::uint8_t MenuDone = 0;         // MenuRunning or MenuFinished
};

extern MenuState Menu;
