#pragma once
// What a game that predicts plays: every input confirmed (both sides' inputs up to where
// both are complete, in the lockstep's order) and after them those known beyond, this
// side's own keys among them as soon as they are typed; the other side's keys not known
// yet are predicted as none. What went onto the game's timeline is kept, so that a change
// shows where the game went wrong: a change at a game time the game has not passed yet is
// made on the timeline (its inputs not delivered yet taken back and put anew); a change
// at or before the game time it has passed is a correction, and the game goes back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/InputTimeline.h"
#include "platform/TimedInput.h"

namespace online {

class Prediction {
 public:
  // Inputs confirmed, in order, each after those confirmed before.
  void Confirm(std::vector<platform::TimedInput> inputs);
  // The game is at `gameTime`; `unconfirmed` is what is known beyond the confirmed inputs,
  // in order (Lockstep::Unconfirmed). Makes `timeline` what the game is to play. Returns the
  // earliest game time changed when that is at or before `gameTime`: the game is to go back
  // there (and the timeline is left as it was).
  std::optional<std::uint64_t> Feed(const std::vector<platform::TimedInput>& unconfirmed,
                                    std::uint64_t gameTime, platform::InputTimeline& timeline);
  // The game runs again from its start: every input onto `timeline`, at game time 0.
  void Restarted(const std::vector<platform::TimedInput>& unconfirmed, platform::InputTimeline& timeline);

  const std::vector<platform::TimedInput>& Confirmed() const { return confirmed_; }

 private:
  // The game's timeline as it is to be: the confirmed inputs, then `unconfirmed`.
  const platform::TimedInput& Wanted(std::size_t index,
                                     const std::vector<platform::TimedInput>& unconfirmed) const {
    return index < confirmed_.size() ? confirmed_[index] : unconfirmed[index - confirmed_.size()];
  }

  // Every input confirmed, from the game's start: a game that runs again from its start
  // plays them all.
  std::vector<platform::TimedInput> confirmed_;
  // What the game's timeline got since the game's start, in order.
  std::vector<platform::TimedInput> fed_;
  std::size_t same_ = 0;  // fed_ and confirmed_ agree before this index
};

}  // namespace online
