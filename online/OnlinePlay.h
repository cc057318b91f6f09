#pragma once
// Online play on a host console: the console's timeline shared with the room's other
// machine through the lockstep (both sides' keys in one order). The console's clock may not
// pass what both sides' keys are complete to; while it cannot, the game waits and says so.
// Pauses end on their deadlines as on any host, unless the game is catching up on a room's
// timeline, which it replays at full speed.
//
// Both games keep to one agreed clock, the creator's: it starts as the creator sends the
// start, and the guest's half a round trip before the start came. A jump to the next input
// (the game waited for a key, or spins on a poll) ends when the input's time is due on it,
// and the first pause after it counts from there, so both games reach an input together.
// Local keys are stamped by the console's rule (a key typed while the game waits for one
// takes the agreed clock's time then), and each takes effect D later on both machines;
// while the game waits for a key this side says it is complete up to the agreed clock plus
// D, so that the other side's key is let through at its time, not a round trip later.
// "Waiting for the other player" shows once the game has been held back by the other side's
// keys for NoticeAfter. At the first poll or pause at or after every 100 ms of game time the
// picture is hashed and compared with the other side's.
//
// What this side sends: a key at once, in a message of its own; its completion when the
// other side will need it (SendSchedule), or at once while the game waits for a key and
// the other side's key waits for it; its checkpoints with the next message, and a message
// for them alone before more than MaxCheckpointsPerMessage would wait.
//
// A player's game may instead predict (a budget given): its own keys take effect with no
// delay (or D' = half the round trip less the budget, if that is more), the other side's
// keys not known yet are taken to be none (Prediction), and the game runs ahead of what
// both sides have confirmed by at most the budget of game time. When the other side's
// input comes for a game time the game has passed, the console goes back and plays
// forward with it to where it was (HostConsole). The room's timeline stays the confirmed
// one; the pictures are hashed as the game passes the checkpoints and the hashes go out
// once every input up to their game time is confirmed (a correction before that drops them,
// and the game playing forward hashes those pictures anew).
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "online/PictureCheck.h"
#include "online/Prediction.h"
#include "online/SendSchedule.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "platform/host/HostConsole.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/SharedTimeline.h"

namespace online {

class OnlinePlay final : public platform::host::SharedTimeline {
 public:
  // A game held back by the other side's keys this long says so.
  static constexpr platform::host::Nanoseconds NoticeAfter = 150 * platform::host::NanosecondsPerMillisecond;
  // The game plays at full speed while it is this far (beyond D) behind what it holds.
  static constexpr std::uint64_t CatchUpMargin = 250;

  // The session has started (its Start gives the clock at the start and D): `console`
  // plays this side's game from now on, its timeline shared.
  OnlinePlay(Session& session, Surroundings& around, platform::host::HostConsole& console);
  // A player's game that predicts, and may run `budget` ms of game time ahead.
  OnlinePlay(Session& session, Surroundings& around, platform::host::HostConsole& console,
             std::uint16_t budget);

  // A correction: the game, at game time `at`, went back to play again from `to`.
  struct Correction {
    std::uint64_t at;
    std::uint64_t to;
  };
  const std::vector<Correction>& Corrections() const { return corrections_; }

  // Inputs handed to the game's timeline and not delivered yet (a host takes in no more
  // messages while this and the lockstep's hold enough: Session::ReadyForMore).
  std::size_t InputsAhead() const { return console_.InputsAhead(); }
  const platform::host::HostConsole& Console() const { return console_; }

  platform::host::Nanoseconds DueAt(std::uint64_t time) const override;
  std::uint64_t CompleteTo() const override;
  std::optional<std::uint64_t> TakeCorrection() override;
  std::uint64_t ConfirmedTo() const override { return session_.Keys().CompleteTo(); }
  void Restarted(platform::InputTimeline& timeline) override;
  bool CatchingUp(platform::host::Nanoseconds now, std::uint64_t gameTime) const override;
  void TakeLocal(const platform::TimedInput& input) override;
  void Serve(const Moment& moment, platform::InputTimeline& timeline) override;
  void ConsoleCalled(std::uint64_t gameTime, const platform::FrameBuffer& screen) override;
  platform::host::Nanoseconds Waiting(const Moment& moment, bool ready,
                                      std::optional<platform::host::Nanoseconds> deadline) override;
  void WaitOver() override;
  bool Stopped() const override { return session_.Stopped(); }
  [[noreturn]] void Stop(std::uint64_t gameTime) override;
  void GameEnds(int exitCode) override;
  void HostEnds(int exitCode) override;

 private:
  static constexpr platform::host::Nanoseconds Never = std::numeric_limits<platform::host::Nanoseconds>::max();

  // Whether this side's message is due now, and else when it will be.
  bool SendDue(const Moment& moment) const;
  platform::host::Nanoseconds NextSend() const;
  // How much earlier than this machine's start the creator's was.
  static platform::host::Nanoseconds StartLead(const Session& session);
  // The agreed clock's game time at `now`, or the game's if that is ahead.
  std::uint64_t AgreedTime(platform::host::Nanoseconds now, std::uint64_t gameTime) const;

  // (platform::host::timelinesPredicted: a program that never predicts leaves it all out.)
  bool Predicting() const { return platform::host::timelinesPredicted && budget_.has_value(); }
  // This side's pictures hashed at game times now confirmed go out.
  void ConfirmPictures();

  Session& session_;
  Surroundings& around_;
  platform::host::HostConsole& console_;
  Checkpoints checkpoints_;
  std::optional<std::uint16_t> budget_;
  Prediction prediction_;
  std::optional<std::uint64_t> correction_;  // for the console to take
  std::vector<Correction> corrections_;
  std::vector<PictureHash> unconfirmedPictures_;  // hashed, their game time not confirmed yet
  std::optional<std::uint32_t> picturesOut_;      // the last checkpoint that went out
  // When game time 0 was (or would have been) on the agreed clock, real time.
  platform::host::Nanoseconds startedAt_ = 0;
  platform::host::Nanoseconds lastSend_ = 0;
  SendSchedule sends_;
  std::uint32_t otherComplete_ = 0;  // the other side's completion as last seen
  // Since when the game has been held back by the other side's keys (Never: it is not).
  platform::host::Nanoseconds stalledSince_ = Never;
};

}  // namespace online
