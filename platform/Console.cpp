/*
 * Checks for keys without waiting, reads them by blocking, and lets a pending Ctrl-Break go before
 * any buffered key.
 */
#include "platform/Console.h"

namespace platform {

bool Console::KeyPressed() {
  if (!InputWaiting()) PollInput(true);
  return InputWaiting();
}

std::uint8_t Console::ReadKey() {
  PollInput(false);
  while (!InputWaiting())
    WaitForInput();
  if (breakPending_) {
    breakPending_ = false;
    Write("^C\n");
    EndProgram(255);
  }
  return keys_.Pop();
}

}  // namespace platform
