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
      startedAt_(std::min(session.StartedAt(), around.Now()) - StartLead(session)),
      sends_(session.GetStart().delay, session.RoundTrip()) {}

Nanoseconds OnlineConsole::StartLead(const Session& session) {
  // The creator started its clock as it sent the start, half a round trip before it came.
  if (session.LocalSide() != Side::Left || !session.RoundTrip()) return 0;
  return std::clamp<Nanoseconds>(*session.RoundTrip() / 2, 0,
                                 std::min<Nanoseconds>(session.GetStart().delay * Millisecond,
                                                       platform::host::DelaySchedule::CatchUpLimit));
}

Nanoseconds OnlineConsole::DueAt(std::uint64_t time) const {
  return startedAt_ + static_cast<Nanoseconds>(time) * Millisecond;
}

std::uint64_t OnlineConsole::AgreedTime(Nanoseconds now) const {
  return std::max<std::uint64_t>(Now(), static_cast<std::uint64_t>(std::max<Nanoseconds>(0, now - startedAt_) / Millisecond));
}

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
  const Nanoseconds now = around_.Now();
  if (phase_ == Phase::Pausing) {
    // The first pause after a jump counts from when its start was due on the agreed clock,
    // as long as that is only a little while ago.
    const Nanoseconds anchor =
        restarted_ ? std::clamp(DueAt(from), now - platform::host::DelaySchedule::CatchUpLimit, now) : now;
    restarted_ = false;
    if (!CatchingUp()) deadline = delays_.Deadline(anchor, static_cast<std::uint16_t>(to - from));
  } else {
    // A jump to the next input: when its time is due on the agreed clock (no later than the
    // jump's length from now), so that both games reach it together and keep to real time.
    delays_.Restart();
    restarted_ = true;
    if (!CatchingUp())
      deadline = std::clamp(DueAt(to), now, now + static_cast<Nanoseconds>(to - from) * Millisecond);
  }
  WaitFor([&] { return session_.Keys().CompleteTo() >= to; }, deadline);
}

void OnlineConsole::AwaitInput() {
  phase_ = Phase::Blocked;
  WaitFor([&] { return InputQueued(); }, std::nullopt);
  phase_ = Phase::Running;
}

template <typename Ready>
void OnlineConsole::WaitFor(Ready ready, std::optional<Nanoseconds> deadline) {
  // Since when the game has been held back by the other side's keys (Never: it is not).
  Nanoseconds stalledSince = Never;
  for (;;) {
    Service();
    if (session_.Stopped()) RoomEnded();
    const Nanoseconds now = around_.Now();
    const bool held = ready();
    if (held && (!deadline || now >= *deadline)) break;
    // Held back by the other side's keys: past the pause's end, or with an input known that
    // is due on the agreed clock and cannot be let through yet.
    const std::optional<std::uint32_t> earliest = session_.Keys().EarliestWaiting();
    const bool stalled = !held && (deadline ? now >= *deadline : earliest && now >= DueAt(*earliest));
    if (!stalled) stalledSince = Never;
    if (stalled && stalledSince == Never) stalledSince = now;
    if (stalled && now - stalledSince >= NoticeAfter) session_.SetWaitingForPeer(true);
    Nanoseconds wake = now + LongestBlock;
    if (held && deadline) wake = std::min(wake, *deadline);
    if (!held && deadline && now < *deadline) wake = std::min(wake, *deadline);
    if (stalled && now - stalledSince < NoticeAfter) wake = std::min(wake, stalledSince + NoticeAfter);
    if (!held && !deadline && earliest && now < DueAt(*earliest)) wake = std::min(wake, DueAt(*earliest));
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
      // Waiting for a key: a key typed now takes effect at the agreed clock plus D, so this
      // side is complete up to just before that, and the other side's key need not wait a
      // round trip for this side's word. An input of either side known to be waiting is
      // let through at once.
      lockstep.ClaimLocal(static_cast<std::uint32_t>(AgreedTime(around_.Now()) + lockstep.Delay() - 1));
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
  const bool catchingUp = CatchingUp();
  // Caught up on a room's timeline (a page loaded again, a watcher): the agreed clock is
  // the game's from here on.
  if (session_.GetStatus().catchingUp && !catchingUp) startedAt_ = now - static_cast<Nanoseconds>(Now()) * Millisecond;
  session_.SetCatchingUp(catchingUp);
}

bool OnlineConsole::SendDue(Nanoseconds now) const {
  const Lockstep& lockstep = session_.Keys();
  if (!session_.LocalSide()) return false;
  if (lockstep.InputsUnsent() || lockstep.CheckpointsWaiting() >= MaxCheckpointsPerMessage) return true;
  if (!lockstep.Unsent()) return false;
  // Waiting for a key, the other side's key waits for this side's word.
  const std::optional<std::uint32_t> earliest = lockstep.EarliestWaiting();
  if (phase_ == Phase::Blocked && earliest && *earliest > lockstep.SentComplete()) return true;
  return now >= NextSend();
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
  // (While the game waits for a key the completions go on with the agreed clock.)
  return session_.Keys().CompleteTo() > AgreedTime(around_.Now()) + session_.Keys().Delay() + CatchUpMargin;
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
    stamp = AgreedTime(around_.Now());  // the game stands still: the agreed clock now
  }
  const std::optional<platform::Keystroke> ours = key ? std::optional(ForSide(*side, *key)) : std::nullopt;
  session_.Keys().AddLocal(static_cast<std::uint32_t>(stamp), ours ? &*ours : nullptr, ctrlBreak);
}

void OnlineConsole::EndProgram(int exitCode) {
  Present(around_.Now(), true);
  // Must come before Stop, which does not return.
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
