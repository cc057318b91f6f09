#pragma once
// A console that only collects what hosts hand it, for tests of their key handling:
// Read() takes every waiting byte, as the game's ReadKey would, and writes them as
// numbers ("0 72 119"); a Ctrl-Break shows as "Ctrl-Break".
#include <string>

#include "platform/Console.h"
#include "platform/VirtualConsole.h"
#include "platform/host/HostKeys.h"

namespace recording {

class RecordingConsole : public platform::Console, public platform::host::KeystrokeSink {
 public:
  void TakeKey(const platform::Keystroke& key) override { TypeKey(key); }
  void TakeBreak() override { TypeBreak(); }

  bool OpenDisplay() override { return false; }
  void Delay(std::uint16_t) override {}
  std::uint32_t TimeOfDayMilliseconds() override { return 0; }
  void Write(std::string_view) override {}
  [[noreturn]] void EndProgram(int exitCode) override { throw platform::ProgramEnded{exitCode}; }

  std::string Read() {
    std::string bytes;
    try {
      while (KeyPressed()) {
        const int code = ReadKey();
        // Appended piece by piece: `"" + std::to_string(...)` makes GCC 12 warn (-Wrestrict) in
        // a Release build.
        if (!bytes.empty()) bytes += ' ';
        bytes += std::to_string(code);
      }
    } catch (const platform::ProgramEnded& ended) {
      if (ended.exitCode == 255) bytes += bytes.empty() ? "Ctrl-Break" : " Ctrl-Break";
    }
    return bytes;
  }

 protected:
  void PollInput(bool) override {}
  void WaitForInput() override { throw platform::RunStopped{platform::RunStopped::Reason::WaitingForKey, 0}; }
};

}  // namespace recording
