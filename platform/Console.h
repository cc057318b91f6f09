#pragma once
// The console services the game needs besides drawing: the key stream, pauses, the time
// of day, text output and program end. The real hosts (over host/HostConsole) and the
// virtual console implement it; the shared key handling (the bounded key buffer and
// Ctrl-Break) lives here.
#include <cstdint>
#include <string_view>

#include "KeyBuffer.h"

namespace platform {

class Console {
 public:
  virtual ~Console() = default;

  // Asked by InitGraph: can the screen be shown? false leaves the graphics mode off.
  virtual bool OpenDisplay() = 0;

  // True while a key code is waiting (also after Ctrl-Break); never waits.
  bool KeyPressed();
  // Waits for a key code and takes it. After Ctrl-Break: writes "^C" and ends with 255.
  std::uint8_t ReadKey();
  // Pauses for ms milliseconds; 0 returns at once.
  virtual void Delay(std::uint16_t ms) = 0;
  // Milliseconds since midnight, as the time of day seeds the random generator.
  virtual std::uint32_t TimeOfDayMilliseconds() = 0;
  // Text to the console the program was started from.
  virtual void Write(std::string_view text) = 0;
  // Ends the program at once with this exit code.
  [[noreturn]] virtual void EndProgram(int exitCode) = 0;

  // Queues a typed keystroke (one byte, or 0 and a scan code); dropped whole when full.
  // The consoles type by their timeline (InputTimeline); tests type straight in.
  bool TypeKey(const Keystroke& key) { return keys_.Push(key); }
  void TypeBreak() { breakPending_ = true; }

 protected:
  // The keystrokes waiting (for the web page's tests).
  const KeyBuffer& WaitingKeys() const { return keys_; }

  // Brings in whatever input has arrived (host events, scripted keys that are due).
  // polling is true when called from KeyPressed with nothing waiting.
  virtual void PollInput(bool polling) = 0;
  // Blocks until a key code or a Ctrl-Break is waiting.
  virtual void WaitForInput() = 0;

  bool InputWaiting() const { return breakPending_ || !keys_.Empty(); }
  // Nothing typed waits any more, as at program start (a game run again from its start).
  void ClearKeys() {
    keys_ = KeyBuffer{};
    breakPending_ = false;
  }

 private:
  KeyBuffer keys_;
  bool breakPending_ = false;
};

}  // namespace platform
