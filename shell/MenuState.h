#pragma once
// The menu and start-up variables, shared by the main menu and the level menu. Global for
// the whole run and zero at start; MenuKey alone carries meaning from one menu to the next.
#include <cstdint>

struct MenuState {
  std::int16_t GraphDriver = 0;
  std::int16_t GraphMode = 0;
  std::uint8_t MenuKey = 0;        // the last key byte a menu took; 90 after every move and match
  std::uint8_t MenuSelection = 0;  // slot 1 (none) to 4
  std::int16_t HighlightTop = 0;
  std::int16_t HighlightBottom = 0;  // always HighlightTop + 30
  std::uint8_t MenuDone = 0;         // 2 ends the menu loop after the current pass
};

extern MenuState Menu;
