#pragma once
// Two sides' keys as one stream: each side's inputs at game times, and how far each side's
// are complete. The game clock may not pass CompleteTo(), the earlier of the two: up to
// there both machines hold the same inputs, and they hand them to the game in the same
// order (by time; at one time the right side's first), so the two games cannot diverge.
//
// The local side's keys are stamped here (a key typed at game time t takes effect at
// t + D, and never at or before what this side has already said is complete), and its
// picture checkpoints wait here for the next message; the other side's keys arrive as
// messages and are checked against what that side said before and against what a person
// can type (KeyBudget).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "online/Protocol.h"
#include "online/WaitingQueue.h"
#include "platform/TimedInput.h"

namespace online {

// What a person can type, over game time (KeyBudgetMost, KeyBudgetPerSecond): a side's
// inputs, in their order, spend from it.
class KeyBudget {
 public:
  // Whether `keys` keys and Ctrl-Breaks at game time `time` (no earlier than the last) fit;
  // they are spent if so.
  bool Spend(std::uint32_t time, std::uint32_t keys);

 private:
  // In thousandths of a key: KeyBudgetPerSecond thousandths come with each millisecond.
  std::uint64_t left_ = std::uint64_t{KeyBudgetMost} * 1000;
  std::uint32_t at_ = 0;
};

class Lockstep {
 public:
  // A side may hold this many inputs that the other side has not yet let through.
  static constexpr std::size_t MaxWaitingInputs = 4096;

  // localSide: the side this machine plays (none for a watcher); delay: D, ms.
  Lockstep(std::optional<Side> localSide, std::uint16_t delay);

  std::optional<Side> LocalSide() const { return localSide_; }
  std::uint16_t Delay() const { return delay_; }
  // A side that predicts plays its own keys sooner: from now on they take effect `delay`
  // after their stamp (no earlier than what this side has said is complete).
  void SetDelay(std::uint16_t delay) { delay_ = delay; }

  // --- The local side ---

  // A local key typed at game time `stamp` (by the console's rule): it takes effect at
  // stamp + D, or just after this side's completion if that is later. Returns that time.
  std::uint32_t AddLocal(std::uint32_t stamp, const platform::Keystroke* key, bool ctrlBreak);
  // Says this side's keys are complete up to `time` (a claim never goes back); Final when
  // its game has ended.
  void ClaimLocal(std::uint32_t time);
  std::uint32_t LocalComplete() const;

  // A picture checkpoint of this side, for the next message. Only the latest
  // MaxCheckpointsPerMessage wait (more pile up only while no message can go).
  void AddCheckpoint(const Checkpoint& checkpoint);
  std::size_t CheckpointsWaiting() const { return checkpoints_.size(); }

  // What this side has not sent yet (inputs, the completion and the checkpoints), as
  // messages of at most MaxInputsPerMessage inputs; nothing when all is sent.
  std::vector<Inputs> TakeOutgoing();
  // Whether inputs or a completion of this side wait to be sent (checkpoints aside).
  bool Unsent() const;
  // Whether inputs of this side wait to be sent.
  bool InputsUnsent() const;
  // The completion this side last sent.
  std::uint32_t SentComplete() const;
  // The relay holds this side's inputs up to `time` (after a reconnection): what came
  // after is sent again.
  void SentUpTo(std::uint32_t time);

  // --- The other side (both, for a watcher) ---

  // A side's message. A replay (the relay's timeline after a reconnection) may repeat what
  // is known already, and may bring this side's own inputs back; live messages must add to
  // what the side said before. The other side's keys must fit its KeyBudget. Returns what
  // is wrong with it, or nullptr.
  const char* AddRemote(const Inputs& inputs, bool replay);

  // --- Both ---

  std::uint32_t CompleteTo() const;
  std::uint32_t CompleteOf(Side side) const { return streams_[Index(side)].complete; }
  // The earliest input of either side not yet let through, if any.
  std::optional<std::uint32_t> EarliestWaiting() const;
  // Inputs up to CompleteTo() not yet taken, in the order the game gets them.
  std::vector<platform::TimedInput> TakeReleased();
  // The inputs of both sides received or typed and not let through yet, in the order the
  // game would get them (what a game that predicts plays ahead with).
  std::vector<platform::TimedInput> Unconfirmed() const;
  // Whether an input waits that TakeReleased would let through now.
  bool Releasable() const;
  // Inputs of either side received and not let through yet.
  std::size_t Waiting() const { return streams_[0].waiting.size() + streams_[1].waiting.size(); }
  // Hears of every input as it is let through, in order: the game's timeline (a recording).
  // Nothing of it is kept here: a room's whole timeline is more than a page can hold.
  void FollowReleased(std::function<void(const platform::TimedInput&)> follower) {
    follower_ = std::move(follower);
  }

 private:
  struct Stream {
    WaitingQueue<TimedKeys> waiting;  // not let through yet
    std::vector<TimedKeys> sent;    // the local side's, kept for sending again
    std::size_t unsent = 0;         // index in `sent` of the first not sent
    std::uint32_t complete = 0;
    std::uint32_t sentComplete = 0;
    KeyBudget budget;
  };
  // Whether the other side's new inputs fit its budget (spent if so).
  bool WithinBudget(Stream& stream, const std::vector<TimedKeys>& inputs);
  static std::size_t Index(Side side) { return side == Side::Right ? 0 : 1; }

  std::optional<Side> localSide_;
  std::uint16_t delay_;
  Stream streams_[2];
  std::function<void(const platform::TimedInput&)> follower_;
  WaitingQueue<Checkpoint> checkpoints_;  // this side's, not sent yet
};

}  // namespace online
