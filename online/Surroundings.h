#pragma once
// What the machine around an online game gives it besides its console: its clock, its
// connection to the relay and its notices. The web page and the desktop game each supply
// one; the tests a simulated one. The waiting, the keys and the picture are the host
// console's (platform/host/HostConsole), shared with the room (OnlinePlay). None of these
// calls back into the game.
#include <cstdint>
#include <limits>

#include "online/Protocol.h"
#include "platform/host/Nanoseconds.h"

namespace online {

class Surroundings {
 public:
  virtual ~Surroundings() = default;

  // A steady clock, the host console's.
  virtual platform::host::Nanoseconds Now() = 0;
  // Milliseconds since local midnight (the creator's start clock).
  virtual std::uint32_t TimeOfDay() = 0;
  // Takes in, without waiting, whatever the connection brought (messages to the session's
  // Receive, a lost or restored connection).
  virtual void TakeIn() = 0;
  // When the connection is to be looked after next (an attempt's end, the next attempt),
  // however long the game waits.
  virtual platform::host::Nanoseconds NextLook() { return std::numeric_limits<platform::host::Nanoseconds>::max(); }
  // A message to the relay; dropped when the connection is down (the session sends again
  // what matters once it is back).
  virtual void Send(const Bytes& message) = 0;
  // What is shown beside the picture changed (the session's Status()).
  virtual void StatusChanged() = 0;

  // This side's Ctrl-Break went into both games.
  virtual void BreakTaken() {}
  // The person ends the program here (a window closed, a signal): the room is left next,
  // and that needs no telling.
  virtual void Leaving() {}
  // The game is over here, or the person ends it: the last messages leave (the host ends
  // the program after).
  virtual void LastWords() = 0;
  // The room ended under the game, whose last picture is shown: it stays, with why, until
  // the person ends the program. Never returns.
  [[noreturn]] virtual void RoomEnded() = 0;
};

}  // namespace online
