/*
 * Forwards calls to the console and random generator of the installed platform, looked up afresh
 * each time, so InstallPlatform must run first: the console pointer is null until then.
 */
#include "platform/Crt.h"

#include <cstdlib>

#include "platform/Platform.h"

namespace platform {

bool KeyPressed() {
  return InstalledPlatform().console->KeyPressed();
}

std::uint8_t ReadKey() {
  return InstalledPlatform().console->ReadKey();
}

void Delay(std::uint16_t ms) {
  InstalledPlatform().console->Delay(ms);
}

void Randomize() {
  Platform& p = InstalledPlatform();
  p.random.Seed(p.console->TimeOfDayMilliseconds());
}

std::uint16_t Random(std::uint16_t range) {
  // Each call advances the shared seed, even for a range of 0, so an extra call shifts all later
  // numbers.
  return InstalledPlatform().random.Next(range);
}

std::string DecimalText(long value) {
  return std::to_string(value);
}

void EndProgram(int exitCode) {
  InstalledPlatform().console->EndProgram(exitCode);
  std::abort();  // a console's EndProgram never returns
}

}  // namespace platform
