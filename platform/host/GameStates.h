#pragma once
// The game's whole state kept at some game times and restored later: what a console needs
// to go back on what the game played (online play's corrections). The game is a blocking
// program, so a state includes its stack; the console itself is part of it (its clock,
// its timeline, its key buffer).
//
// Any way of keeping states will do, as long as after Restore the game goes on from the
// newest state kept at or before the time asked for, and the console from the same point:
// the console then plays the game forward at full speed to where it had come (HostConsole).
// The console's own way needs no copy: it keeps the program's start only and restores by
// running the game again from there (GameRestarted). A process forked at each state kept,
// or a copy of the page's memory, keep nearer states.
#include <cstdint>

namespace platform::host {

class GameStates {
 public:
  virtual ~GameStates() = default;

  // The game is in a console call at game time `time`, every input up to it confirmed: a
  // state that may be kept.
  virtual void MayKeep(std::uint64_t time) = 0;
  // The game goes back to the newest state kept at or before `time`; never returns here.
  [[noreturn]] virtual void Restore(std::uint64_t time) = 0;
};

}  // namespace platform::host
