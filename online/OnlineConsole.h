#pragma once
// The console of an online game: the virtual console's game clock, queue of timed inputs
// and delivery rule, fed by the lockstep (both sides' keys in one order), on a real clock.
// The clock may not pass what both sides' keys are complete to; while it cannot, the game
// waits and says so. Pauses end on their deadlines as on any host (DelaySchedule), unless
// the game is catching up on a room's timeline, which it replays at full speed.
//
// Both games keep to one agreed clock, the creator's: it starts as the creator sends the
// start, and the guest's half a round trip before the start came. A jump to the next input
// (the game waited for a key, or spins on a poll) ends when the input's time is due on it,
// and the first pause after it counts from there, so both games reach an input together.
// Local keys (Input(): the host's keyboard and controllers) are stamped by the game's
// phase: in a pause that started at G0 for ms, G0 + ms; while the game runs, G + 1; while it
// waits for a key, the agreed clock then. Each takes effect D later on both machines; while
// the game waits for a key this side says it is complete up to the agreed clock plus D, so
// that the other side's key is let through at its time, not a round trip later. "Waiting
// for the other player" shows once the game has been held back by the other side's keys
// for NoticeAfter. At the first console call at or after every 100 ms of game time the
// picture is hashed and compared with the other side's.
//
// What this side sends: a key at once, in a message of its own; its completion when the
// other side will need it (SendSchedule), or at once while the game waits for a key and
// the other side's key waits for it; its checkpoints with the next message, and a message
// for them alone before more than MaxCheckpointsPerMessage would wait.
#include <cstdint>
#include <optional>
#include <string_view>

#include "online/PictureCheck.h"
#include "online/SendSchedule.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "platform/FrameBuffer.h"
#include "platform/VirtualConsole.h"
#include "platform/host/DelaySchedule.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PresentSchedule.h"

namespace online {

class OnlineConsole : public platform::VirtualConsole {
 public:
  // Longest single wait, so that the connection and the page are looked at now and then.
  static constexpr platform::host::Nanoseconds LongestBlock = 100 * platform::host::NanosecondsPerMillisecond;
  // A game held back by the other side's keys this long says so.
  static constexpr platform::host::Nanoseconds NoticeAfter = 150 * platform::host::NanosecondsPerMillisecond;
  // The game plays at full speed while it is this far (beyond D) behind what it holds.
  static constexpr std::uint64_t CatchUpMargin = 250;

  // The session has started (its Start gives the clock at the start and D).
  OnlineConsole(Session& session, Surroundings& around, const platform::FrameBuffer& screen);

  // The host's keys: key events go here, and their keystrokes into the lockstep.
  platform::host::HostKeys& Input() { return keys_; }
  // Whether the game waits for a key that nobody has typed yet (the page's tests look).
  bool WaitingForKey() const { return phase_ == Phase::Blocked; }
  // Keystrokes waiting in the game's key buffer (the page's tests look at it).
  std::size_t KeysWaiting() const { return WaitingKeys().Size(); }
  // Inputs handed to the game's timeline and not delivered yet (a host takes in no more
  // messages while this and the lockstep's hold enough: Session::ReadyForMore).
  std::size_t InputsAhead() const { return inputsAhead_; }

  // Ctrl-Break from outside the keyboard (the terminal's Ctrl+C): into the lockstep as the
  // keyboard's would go, so that it ends the game on both machines.
  void Interrupt() { localKeys_.TakeBreak(); }

  void Delay(std::uint16_t ms) override;
  void Write(std::string_view text) override { around_.Write(text); }
  [[noreturn]] void EndProgram(int exitCode) override;

 protected:
  void PollInput(bool polling) override;
  void BeforeClockMoves(std::uint64_t from, std::uint64_t to) override;
  void AwaitInput() override;
  void OnInputDelivered(const platform::TimedInput& input, std::size_t keysDropped) override;

 private:
  enum class Phase { Running, Pausing, Blocked };

  // Where Input() types: into the lockstep, not the key buffer.
  class LocalKeys final : public platform::host::KeystrokeSink {
   public:
    explicit LocalKeys(OnlineConsole& console) : console_(console) {}
    void TakeKey(const platform::Keystroke& key) override;
    void TakeBreak() override;

   private:
    OnlineConsole& console_;
  };

  void AddLocal(const platform::Keystroke* key, bool ctrlBreak);

  // Takes in what arrived, types the due repeats, hands the inputs both sides hold to the
  // queue, says how far this side's keys are complete, sends, presents.
  void Service();
  // Whether this side's message is due now, and else when it will be.
  bool SendDue(platform::host::Nanoseconds now) const;
  platform::host::Nanoseconds NextSend() const;
  // Services and waits until `ready` holds; `deadline` is when a pause is due.
  template <typename Ready>
  void WaitFor(Ready ready, std::optional<platform::host::Nanoseconds> deadline);
  void CheckPicture();
  // Shows a changed picture when a present is due, or at once for the last one.
  void Present(platform::host::Nanoseconds now, bool last = false);
  bool CatchingUp() const;
  // How much earlier than this machine's start the creator's was.
  static platform::host::Nanoseconds StartLead(const Session& session);
  // When game time `time` is due on the agreed clock.
  platform::host::Nanoseconds DueAt(std::uint64_t time) const;
  // The agreed clock's game time at `now`, or the game's if that is ahead.
  std::uint64_t AgreedTime(platform::host::Nanoseconds now) const;
  [[noreturn]] void RoomEnded();

  Session& session_;
  Surroundings& around_;
  const platform::FrameBuffer& screen_;
  LocalKeys localKeys_{*this};
  platform::host::HostKeys keys_{localKeys_};
  platform::host::DelaySchedule delays_;
  platform::host::PresentSchedule presents_;
  Checkpoints checkpoints_;
  Phase phase_ = Phase::Running;
  std::uint64_t pauseEnd_ = 0;                  // the game time a pause ends at
  // When game time 0 was (or would have been) on the agreed clock, real time.
  platform::host::Nanoseconds startedAt_ = 0;
  bool restarted_ = true;  // a jump since the last pause (or none yet)
  platform::host::Nanoseconds lastSend_ = 0;
  SendSchedule sends_;
  std::uint32_t otherComplete_ = 0;  // the other side's completion as last seen
  std::uint64_t presentedVersion_ = ~0ull;
  std::size_t inputsAhead_ = 0;
};

}  // namespace online
