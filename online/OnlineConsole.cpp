#include "online/OnlineConsole.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "online/KeySides.h"

namespace online {
namespace {

using platform::host::Nanoseconds;
constexpr Nanoseconds Never = std::numeric_limits<Nanoseconds>::max();
constexpr Nanoseconds Millisecond = platform::host::NanosecondsPerMillisecond;

}  // namespace

OnlineConsole::OnlineConsole(Session& session, Surroundings& around, const platform::FrameBuffer& screen)
    : VirtualConsole(platform::VirtualTimeline{{}, std::nullopt, session.GetStart().clock}),
      session_(session),
      around_(around),
      screen_(screen),
      clockSetAt_(around.Now()),
      sends_(session.GetStart().delay, session.RoundTrip()) {}

void OnlineConsole::Delay(std::uint16_t ms) {
  CheckPicture();
  if (ms == 0) return;
  phase_ = Phase::Pausing;
  pauseEnd_ = Now() + ms;
  // Keys typed in this pause take effect D after its end: up to there this side is complete.
  if (session_.LocalSide())
    session_.Keys().ClaimLocal(static_cast<std::uint32_t>(pauseEnd_ + session_.Keys().Delay() - 1));
  VirtualConsole::Delay(ms);
  phase_ = Phase::Running;
}

void OnlineConsole::PollInput(bool polling) {
  CheckPicture();
  Service();
  VirtualConsole::PollInput(polling);
}

void OnlineConsole::BeforeClockMoves(std::uint64_t from, std::uint64_t to) {
  std::optional<Nanoseconds> deadline;
  if (phase_ == Phase::Pausing) {
    if (!CatchingUp()) deadline = delays_.Deadline(around_.Now(), static_cast<std::uint16_t>(to - from));
  } else {
    delays_.Restart();  // a jump to the next input: the pauses count afresh from here
  }
  WaitFor([&] { return session_.Keys().CompleteTo() >= to; }, deadline);
  clockSetAt_ = around_.Now();
}

void OnlineConsole::AwaitInput() {
  phase_ = Phase::Blocked;
  WaitFor([&] { return InputQueued(); }, std::nullopt);
  phase_ = Phase::Running;
}

template <typename Ready>
void OnlineConsole::WaitFor(Ready ready, std::optional<Nanoseconds> deadline) {
  const Nanoseconds started = around_.Now();
  for (;;) {
    Service();
    if (session_.Stopped()) RoomEnded();
    const Nanoseconds now = around_.Now();
    const bool held = ready();
    if (held && (!deadline || now >= *deadline)) break;
    // Held back by the other side's keys: past the pause's end, or with an input known
    // that cannot be let through yet.
    const bool stalled =
        !held && (deadline ? now >= *deadline : session_.Keys().EarliestWaiting().has_value());
    if (stalled && now - started >= NoticeAfter) session_.SetWaitingForPeer(true);
    Nanoseconds wake = now + LongestBlock;
    if (held && deadline) wake = std::min(wake, *deadline);
    if (!held && deadline && now < *deadline) wake = std::min(wake, *deadline);
    if (stalled && now - started < NoticeAfter) wake = std::min(wake, started + NoticeAfter);
    if (screen_.Version() != presentedVersion_) wake = std::min(wake, presents_.NextAllowed());
    wake = std::min(wake, keys_.NextRepeat().value_or(Never));
    // (Nothing goes while the connection is away: its return wakes the wait.)
    if (session_.LocalSide() && session_.Joined()) wake = std::min(wake, NextSend());
    around_.WaitUntil(std::max(wake, now));
  }
  session_.SetWaitingForPeer(false);
}

void OnlineConsole::Service() {
  around_.TakeIn();
  keys_.TypeDueRepeats(around_.Now());
  Lockstep& lockstep = session_.Keys();
  if (session_.LocalSide()) {
    if (phase_ == Phase::Running) {
      lockstep.ClaimLocal(static_cast<std::uint32_t>(Now() + lockstep.Delay()));
    } else if (phase_ == Phase::Blocked) {
      // Waiting for a key: an input of either side waits only for this side to say it is
      // complete that far; saying so at once lets it through a round trip sooner.
      if (const auto earliest = lockstep.EarliestWaiting()) lockstep.ClaimLocal(*earliest);
    }
  }
  for (platform::TimedInput& input : lockstep.TakeReleased()) {
    AddInput(std::move(input));
    ++inputsAhead_;
  }
  const Nanoseconds now = around_.Now();
  if (const std::optional<Side> side = session_.LocalSide()) {
    const std::uint32_t otherComplete = lockstep.CompleteOf(OtherSide(*side));
    if (otherComplete != otherComplete_) sends_.OtherComplete(otherComplete, now);
    otherComplete_ = otherComplete;
  }
  if (session_.Joined() && SendDue(now)) {
    const std::vector<Inputs> outgoing = lockstep.TakeOutgoing();
    for (const Inputs& inputs : outgoing)
      around_.Send(EncodeInputs(inputs));
    if (!outgoing.empty()) lastSend_ = now;
  }
  Present(now);
  session_.SetCatchingUp(CatchingUp());
}

bool OnlineConsole::SendDue(Nanoseconds now) const {
  const Lockstep& lockstep = session_.Keys();
  if (!session_.LocalSide()) return false;
  if (lockstep.InputsUnsent() || lockstep.CheckpointsWaiting() >= MaxCheckpointsPerMessage) return true;
  if (!lockstep.Unsent()) return false;
  return phase_ == Phase::Blocked || now >= NextSend();
}

Nanoseconds OnlineConsole::NextSend() const {
  const Lockstep& lockstep = session_.Keys();
  if (!lockstep.Unsent()) return Never;
  return sends_.CompletionDue(lockstep.SentComplete(), lastSend_);
}

void OnlineConsole::Present(Nanoseconds now, bool last) {
  if (screen_.Version() == presentedVersion_ || !(last || presents_.Due(now))) return;
  around_.Show(screen_);
  presentedVersion_ = screen_.Version();
  presents_.Presented(now, around_.Now());
}

bool OnlineConsole::CatchingUp() const {
  return session_.Keys().CompleteTo() > Now() + session_.Keys().Delay() + CatchUpMargin;
}

void OnlineConsole::OnInputDelivered(const platform::TimedInput&, std::size_t) {
  if (inputsAhead_ > 0) --inputsAhead_;
}

void OnlineConsole::CheckPicture() {
  // A watcher's pictures are compared with nobody's: hashing them would only slow its
  // catch-up (by more than half on a page).
  if (!session_.LocalSide()) return;
  const Side side = *session_.LocalSide();
  if (const std::optional<PictureHash> hash = checkpoints_.At(Now(), screen_, side))
    session_.OwnPicture(*hash);
}

void OnlineConsole::LocalKeys::TakeKey(const platform::Keystroke& key) {
  console_.AddLocal(&key, false);
}

void OnlineConsole::LocalKeys::TakeBreak() {
  console_.AddLocal(nullptr, true);
}

void OnlineConsole::AddLocal(const platform::Keystroke* key, bool ctrlBreak) {
  const std::optional<Side> side = session_.LocalSide();
  if (!side || session_.GetStatus().ended) return;
  std::uint64_t stamp = Now() + 1;
  if (phase_ == Phase::Pausing) {
    stamp = pauseEnd_;
  } else if (phase_ == Phase::Blocked) {
    stamp = Now() +
            static_cast<std::uint64_t>(std::max<Nanoseconds>(0, around_.Now() - clockSetAt_) / Millisecond);
  }
  const std::optional<platform::Keystroke> ours = key ? std::optional(ForSide(*side, *key)) : std::nullopt;
  session_.Keys().AddLocal(static_cast<std::uint32_t>(stamp), ours ? &*ours : nullptr, ctrlBreak,
                           phase_ == Phase::Blocked);
}

void OnlineConsole::EndProgram(int exitCode) {
  Present(around_.Now(), true);
  session_.GameOver();
  around_.Stop(exitCode);
  std::abort();  // Stop does not return
}

void OnlineConsole::RoomEnded() {
  session_.StoppedAt(Now());
  Present(around_.Now(), true);
  around_.Stop(-1);
  std::abort();  // Stop does not return
}

}  // namespace online
