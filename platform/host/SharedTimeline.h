#pragma once
// A game whose timeline is shared with another machine (online play): the host's keys are
// not put onto the timeline at once but handed on, stamped, and the inputs of every side come
// back in the one order both machines agree on; the game clock may not move past what every
// side's inputs are known to, and keeps to a clock both machines share. The host console
// (HostConsole::Share) asks this of it at each of its steps; none of these calls back into
// the game or the console.
#include <cstdint>
#include <optional>

#include "platform/FrameBuffer.h"
#include "platform/InputTimeline.h"
#include "platform/TimedInput.h"
#include "platform/host/Nanoseconds.h"

namespace platform::host {

class SharedTimeline {
 public:
  // What the game is doing, which decides a key's time (HostConsole's stamping rule).
  enum class Phase : std::uint8_t {
    Running,  // between console calls, or in a poll or key read that does not wait
    Pausing,  // in Delay: a key is due at the pause's end
    Blocked,  // waiting for a key: a key comes at the time the clock would show had it gone on
  };

  // Where the console stands.
  struct Moment {
    Nanoseconds now;
    std::uint64_t gameTime;
    Phase phase;
    std::uint64_t pauseEnd;  // in a pause, the game time it ends at
  };

  virtual ~SharedTimeline() = default;

  // The clock both machines keep to: when game time `time` is due on it.
  virtual Nanoseconds DueAt(std::uint64_t time) const = 0;
  // Every side's inputs are known up to this game time, or (predicting) the game may run
  // ahead of what is known to here: the clock may go there.
  virtual std::uint64_t CompleteTo() const = 0;
  // Whether the game replays what it holds at full speed, its pauses and jumps not waited.
  virtual bool CatchingUp(Nanoseconds now, std::uint64_t gameTime) const = 0;

  // A key (or Ctrl-Break) of this host, stamped by the console.
  virtual void TakeLocal(const TimedInput& input) = 0;
  // At each service of the console, after the host's events: takes in what arrived, adds
  // the inputs that may join the game's timeline to `timeline` in order, sends what is due.
  virtual void Serve(const Moment& moment, InputTimeline& timeline) = 0;
  // At each poll and pause of the game, before anything else: the picture as it stands.
  virtual void ConsoleCalled(std::uint64_t gameTime, const FrameBuffer& screen) = 0;

  // The console waits: `ready` whether what it waits for is there (the inputs complete to
  // the clock's next time, or an input for a game waiting for a key); `deadline` when a
  // pause or a jump is due (none while the game waits for a key). Returns when the console
  // is to look again for the shared timeline's sake (a message due, a notice due).
  virtual Nanoseconds Waiting(const Moment& moment, bool ready, std::optional<Nanoseconds> deadline) = 0;
  // The wait is over.
  virtual void WaitOver() = 0;

  // --- A timeline that goes back on what the game played (prediction) ---

  // The game's timeline changed at this game time, which the game has passed already (an
  // input came for it late): the game is to go back there. Asked after each Serve.
  virtual std::optional<std::uint64_t> TakeCorrection() { return std::nullopt; }
  // Every input up to this game time is confirmed: the game's state there may be kept.
  virtual std::uint64_t ConfirmedTo() const { return CompleteTo(); }
  // The game starts again from its start (the console's way of going back): every input
  // of the game's timeline as it stands now goes onto `timeline`.
  virtual void Restarted(InputTimeline& /*timeline*/) {}

  // Whether the game cannot go on here (the other machine's game is gone).
  virtual bool Stopped() const = 0;
  // The game stops at this game time, its last picture shown; never returns.
  [[noreturn]] virtual void Stop(std::uint64_t gameTime) = 0;
  // The game ended itself with this exit code (its last picture shown), or the host ends it
  // (a window closed, a signal): the last words, before the host ends the program.
  virtual void GameEnds(int exitCode) = 0;
  virtual void HostEnds(int exitCode) = 0;
};

}  // namespace platform::host
