#pragma once
// What the machine around an online game gives it: its clock, its waiting, its screen and
// its connection to the relay. The web page and the desktop game each supply one; the tests
// a simulated one. None of these calls back into the game.
#include <cstdint>
#include <string_view>

#include "online/Protocol.h"
#include "platform/FrameBuffer.h"
#include "platform/host/Nanoseconds.h"

namespace online {

class Surroundings {
 public:
  virtual ~Surroundings() = default;

  // A steady clock.
  virtual platform::host::Nanoseconds Now() = 0;
  // Milliseconds since local midnight (the creator's start clock).
  virtual std::uint32_t TimeOfDay() = 0;
  // Takes in, without waiting, whatever has arrived: key events (to the console's Input()),
  // messages (to the session's Receive), a lost or restored connection.
  virtual void TakeIn() = 0;
  // Blocks until `until`, or until something arrives (taking it in as TakeIn does); it
  // may return early.
  virtual void WaitUntil(platform::host::Nanoseconds until) = 0;
  // The picture changed: show it (now, or at the host's next chance while the game waits).
  virtual void Show(const platform::FrameBuffer& screen) = 0;
  // A message to the relay; dropped when the connection is down (the session sends again
  // what matters once it is back).
  virtual void Send(const Bytes& message) = 0;
  // Text the game writes to its console.
  virtual void Write(std::string_view text) = 0;
  // The game is over here: with its exit code, or -1 when the room ended under it. Never
  // returns: the last picture stays.
  [[noreturn]] virtual void Stop(int exitCode) = 0;
  // What is shown beside the picture changed (the session's Status()).
  virtual void StatusChanged() = 0;
};

}  // namespace online
