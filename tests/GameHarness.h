#pragma once
// Runs the real game, or single procedures of it, on the virtual console and a real
// surface, with keys scripted at virtual times.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Graph.h"
#include "platform/KeyNames.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "programs/InProcessRun.h"
#include "shell/MainProgram.h"

namespace harness {

// Scripted input: keys by name or code at virtual times, Ctrl-Break, the end of the run.
class Script {
 public:
  // Named keys typed at `time`, in order: "Enter", "Esc", "Space", "Up", "Down", "Left",
  // "Right" or one printable character.
  Script& Press(std::uint64_t time, std::initializer_list<std::string_view> names) {
    platform::TimedInput& input = At(time);
    for (std::string_view name : names) {
      const auto key = platform::KeystrokeNamed(name);
      if (!key) throw std::invalid_argument("unknown key name " + std::string(name));
      input.keys.push_back(*key);
    }
    return *this;
  }
  // Key codes typed at `time`; a 0 followed by another code is one two-byte keystroke.
  Script& Key(std::uint64_t time, std::initializer_list<int> codes) {
    platform::TimedInput& input = At(time);
    for (auto it = codes.begin(); it != codes.end(); ++it) {
      if (*it == 0 && it + 1 != codes.end()) {
        input.keys.push_back(platform::Keystroke::Extended(static_cast<std::uint8_t>(*++it)));
      } else {
        input.keys.push_back(platform::Keystroke::Character(static_cast<std::uint8_t>(*it)));
      }
    }
    return *this;
  }
  Script& Break(std::uint64_t time) {
    platform::TimedInput input;
    input.time = time;
    input.ctrlBreak = true;
    timeline_.inputs.push_back(input);
    return *this;
  }
  Script& End(std::uint64_t time) {
    timeline_.endTime = time;
    return *this;
  }
  // The time of day at virtual time 0.
  Script& Clock(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds = 0) {
    timeline_.clockAtStart = ((hours * 60u + minutes) * 60u + seconds) * 1000u + milliseconds;
    return *this;
  }
  const platform::VirtualTimeline& Timeline() const { return timeline_; }

 private:
  platform::TimedInput& At(std::uint64_t time) {
    if (!timeline_.inputs.empty() && timeline_.inputs.back().time > time) {
      throw std::invalid_argument("script times must not decrease");
    }
    platform::TimedInput input;
    input.time = time;
    timeline_.inputs.push_back(input);
    return timeline_.inputs.back();
  }

  platform::VirtualTimeline timeline_;
};

// A virtual console and a surface, installed as the platform, with every game variable
// back at zero. Run() calls into the game and records what ends a virtual run.
class VirtualGame {
 public:
  explicit VirtualGame(const Script& script = Script{}) : console(script.Timeline()) {
    programs::ResetAndInstall(console, surface);
  }
  VirtualGame(const VirtualGame&) = delete;
  VirtualGame& operator=(const VirtualGame&) = delete;

  // Enters the graphics mode, as MainProgram's first steps do, for tests of single procedures.
  void EnterGraphicsMode() {
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    platform::DetectGraph(driver, mode);
    platform::InitGraph(driver, mode, ":");
  }

  // Runs `body` (any call into the game) until it returns, the program ends or the
  // script runs out. Returns true when the body returned normally.
  bool Run(const std::function<void()>& body) {
    const programs::RunEnd end = programs::RunUntilEnd(body);
    if (end.cause == programs::RunEnd::Cause::Returned) return true;
    if (end.cause == programs::RunEnd::Cause::ProgramEnded) {
      exitCode = end.exitCode;
    } else {
      stopped = end;
    }
    return false;
  }

  // The whole program, from its entry.
  void RunProgram() { Run(MainProgram); }

  std::uint8_t Pixel(int x, int y) const { return surface.Frame().At(x, y); }
  bool WaitingForKey() const { return stopped && stopped->cause == programs::RunEnd::Cause::WaitingForKey; }

  platform::VirtualConsole console;
  platform::Surface surface;
  std::optional<int> exitCode;              // the program ended itself with this code
  std::optional<programs::RunEnd> stopped;  // the virtual console stopped the run
};

}  // namespace harness
