#include "online/OnlinePlay.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "online/KeySides.h"

namespace online {
namespace {

using platform::host::Nanoseconds;
constexpr Nanoseconds Millisecond = platform::host::NanosecondsPerMillisecond;

}  // namespace

OnlinePlay::OnlinePlay(Session& session, Surroundings& around, platform::host::HostConsole& console)
    : session_(session),
      around_(around),
      console_(console),
      startedAt_(std::min(session.StartedAt(), around.Now()) - StartLead(session)),
      sends_(session.GetStart().delay, session.RoundTrip()) {
  console.Share(*this, session.GetStart().clock);
}

OnlinePlay::OnlinePlay(Session& session, Surroundings& around, platform::host::HostConsole& console,
                       std::uint16_t budget)
    : OnlinePlay(session, around, console) {
  if (!session.LocalSide()) return;  // a watcher follows what is confirmed
  budget_ = budget;
  platform::host::timelinesPredicted = true;
  // A key takes effect no sooner than its stamp plus what half the round trip is beyond
  // the budget: the game cannot run further ahead of the other side's word.
  const Nanoseconds halfTrip = session.RoundTrip().value_or(0) / 2;
  const Nanoseconds beyond = std::max<Nanoseconds>(0, halfTrip - budget * Millisecond);
  session.Keys().SetDelay(static_cast<std::uint16_t>(std::min<Nanoseconds>(beyond / Millisecond, budget)));
}

std::uint64_t OnlinePlay::CompleteTo() const {
  const std::uint64_t confirmed = session_.Keys().CompleteTo();
  return Predicting() ? confirmed + *budget_ : confirmed;
}

std::optional<std::uint64_t> OnlinePlay::TakeCorrection() {
  if (!platform::host::timelinesPredicted) return std::nullopt;
  const std::optional<std::uint64_t> correction = correction_;
  correction_.reset();
  return correction;
}

void OnlinePlay::Restarted(platform::InputTimeline& timeline) {
  if (!platform::host::timelinesPredicted) return;
  checkpoints_ = Checkpoints();
  unconfirmedPictures_.clear();
  stalledSince_ = Never;
  prediction_.Restarted(session_.Keys().Unconfirmed(), timeline);
}

void OnlinePlay::ConfirmPictures() {
  const std::uint32_t confirmed = session_.Keys().CompleteTo();
  std::size_t out = 0;
  for (; out < unconfirmedPictures_.size() && unconfirmedPictures_[out].time <= confirmed; ++out) {
    session_.OwnPicture(unconfirmedPictures_[out]);
    picturesOut_ = unconfirmedPictures_[out].time;
  }
  unconfirmedPictures_.erase(unconfirmedPictures_.begin(),
                             unconfirmedPictures_.begin() + static_cast<std::ptrdiff_t>(out));
}

Nanoseconds OnlinePlay::StartLead(const Session& session) {
  // The creator started its clock as it sent the start, half a round trip before it came.
  if (session.LocalSide() != Side::Left || !session.RoundTrip()) return 0;
  return std::clamp<Nanoseconds>(*session.RoundTrip() / 2, 0,
                                 std::min<Nanoseconds>(session.GetStart().delay * Millisecond,
                                                       platform::host::DelaySchedule::CatchUpLimit));
}

Nanoseconds OnlinePlay::DueAt(std::uint64_t time) const {
  return startedAt_ + static_cast<Nanoseconds>(time) * Millisecond;
}

std::uint64_t OnlinePlay::AgreedTime(Nanoseconds now, std::uint64_t gameTime) const {
  return std::max<std::uint64_t>(gameTime,
                                 static_cast<std::uint64_t>(std::max<Nanoseconds>(0, now - startedAt_) / Millisecond));
}

bool OnlinePlay::CatchingUp(Nanoseconds now, std::uint64_t gameTime) const {
  // (While the game waits for a key the completions go on with the agreed clock.)
  return session_.Keys().CompleteTo() > AgreedTime(now, gameTime) + session_.Keys().Delay() + CatchUpMargin;
}

void OnlinePlay::TakeLocal(const platform::TimedInput& input) {
  if (input.ctrlBreak) around_.BreakTaken();
  const std::optional<Side> side = session_.LocalSide();
  if (!side || session_.GetStatus().ended) return;
  // (The console hands on one key, or a Ctrl-Break, at a time.)
  const std::optional<platform::Keystroke> ours =
      input.keys.empty() ? std::nullopt : std::optional(ForSide(*side, input.keys.front()));
  session_.Keys().AddLocal(static_cast<std::uint32_t>(input.time), ours ? &*ours : nullptr, input.ctrlBreak);
}

void OnlinePlay::Serve(const Moment& moment, platform::InputTimeline& timeline) {
  around_.TakeIn();
  Lockstep& lockstep = session_.Keys();
  if (session_.LocalSide()) {
    switch (moment.phase) {
      case Phase::Running:
        lockstep.ClaimLocal(static_cast<std::uint32_t>(moment.gameTime + lockstep.Delay()));
        break;
      case Phase::Pausing:
        // Keys typed in this pause take effect D after its end: up to there this side is complete.
        lockstep.ClaimLocal(static_cast<std::uint32_t>(moment.pauseEnd + lockstep.Delay() - 1));
        break;
      case Phase::Blocked:
        // Waiting for a key: a key typed now takes effect at the agreed clock plus D, so this
        // side is complete up to just before that, and the other side's key need not wait a
        // round trip for this side's word. An input of either side known to be waiting is
        // let through at once.
        lockstep.ClaimLocal(
            static_cast<std::uint32_t>(AgreedTime(moment.now, moment.gameTime) + lockstep.Delay() - 1));
        if (const auto earliest = lockstep.EarliestWaiting()) lockstep.ClaimLocal(*earliest);
        break;
    }
  }
  if (Predicting()) {
    prediction_.Confirm(lockstep.TakeReleased());
    correction_ = prediction_.Feed(lockstep.Unconfirmed(), moment.gameTime, timeline);
    if (correction_) corrections_.push_back({moment.gameTime, *correction_});
  } else {
    for (platform::TimedInput& input : lockstep.TakeReleased())
      timeline.Add(std::move(input));
  }
  const Nanoseconds now = moment.now;
  if (const std::optional<Side> side = session_.LocalSide()) {
    const std::uint32_t otherComplete = lockstep.CompleteOf(OtherSide(*side));
    if (otherComplete != otherComplete_) sends_.OtherComplete(otherComplete, now);
    otherComplete_ = otherComplete;
  }
  if (session_.Joined() && SendDue(moment)) {
    const std::vector<Inputs> outgoing = lockstep.TakeOutgoing();
    for (const Inputs& inputs : outgoing)
      around_.Send(EncodeInputs(inputs));
    if (!outgoing.empty()) lastSend_ = now;
  }
  const bool catchingUp = CatchingUp(now, moment.gameTime);
  // Caught up on a room's timeline (a page loaded again, a watcher): the agreed clock is
  // the game's from here on.
  if (session_.GetStatus().catchingUp && !catchingUp)
    startedAt_ = now - static_cast<Nanoseconds>(moment.gameTime) * Millisecond;
  session_.SetCatchingUp(catchingUp);
  if (Predicting() && !correction_) ConfirmPictures();
}

bool OnlinePlay::SendDue(const Moment& moment) const {
  const Lockstep& lockstep = session_.Keys();
  if (!session_.LocalSide()) return false;
  if (lockstep.InputsUnsent() || lockstep.CheckpointsWaiting() >= MaxCheckpointsPerMessage) return true;
  if (!lockstep.Unsent()) return false;
  // Waiting for a key, the other side's key waits for this side's word.
  const std::optional<std::uint32_t> earliest = lockstep.EarliestWaiting();
  if (moment.phase == Phase::Blocked && earliest && *earliest > lockstep.SentComplete()) return true;
  return moment.now >= NextSend();
}

Nanoseconds OnlinePlay::NextSend() const {
  const Lockstep& lockstep = session_.Keys();
  if (!lockstep.Unsent()) return Never;
  return sends_.CompletionDue(lockstep.SentComplete(), lastSend_);
}

Nanoseconds OnlinePlay::Waiting(const Moment& moment, bool ready, std::optional<Nanoseconds> deadline) {
  const Nanoseconds now = moment.now;
  // Held back by the other side's keys: past the pause's end, or with an input known that
  // is due on the agreed clock and cannot be let through yet.
  const std::optional<std::uint32_t> earliest = session_.Keys().EarliestWaiting();
  const bool stalled = !ready && (deadline ? now >= *deadline : earliest && now >= DueAt(*earliest));
  if (!stalled) stalledSince_ = Never;
  if (stalled && stalledSince_ == Never) stalledSince_ = now;
  if (stalled && now - stalledSince_ >= NoticeAfter) session_.SetWaitingForPeer(true);
  Nanoseconds wake = Never;
  if (stalled && now - stalledSince_ < NoticeAfter) wake = stalledSince_ + NoticeAfter;
  if (!ready && !deadline && earliest && now < DueAt(*earliest)) wake = std::min(wake, DueAt(*earliest));
  // (Nothing goes while the connection is away: its return wakes the wait.)
  if (session_.LocalSide() && session_.Joined()) wake = std::min(wake, NextSend());
  return wake;
}

void OnlinePlay::WaitOver() {
  stalledSince_ = Never;
  session_.SetWaitingForPeer(false);
}

void OnlinePlay::ConsoleCalled(std::uint64_t gameTime, const platform::FrameBuffer& screen) {
  // A watcher's pictures are compared with nobody's: hashing them would only slow its
  // catch-up (by more than half on a page).
  if (!session_.LocalSide()) return;
  const Side side = *session_.LocalSide();
  if (Predicting()) {
    // Played again after a correction: what went out already is not hashed again.
    if (picturesOut_ && gameTime <= *picturesOut_) {
      checkpoints_.Falls(gameTime);
      return;
    }
    if (const std::optional<PictureHash> hash = checkpoints_.At(gameTime, screen, side)) {
      unconfirmedPictures_.push_back(*hash);
      ConfirmPictures();
    }
    return;
  }
  if (const std::optional<PictureHash> hash = checkpoints_.At(gameTime, screen, side)) session_.OwnPicture(*hash);
}

void OnlinePlay::Stop(std::uint64_t gameTime) {
  session_.StoppedAt(gameTime);
  around_.RoomEnded();
  std::abort();  // RoomEnded never returns
}

void OnlinePlay::GameEnds(int) {
  session_.GameOver();
  around_.LastWords();
}

void OnlinePlay::HostEnds(int) {
  // The person ends it: the room's end needs no telling.
  around_.Leaving();
  if (!session_.GetStatus().ended) session_.LeaveRoom();
  around_.LastWords();
}

}  // namespace online
