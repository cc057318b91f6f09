#include "online/live/LiveRoom.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "online/Notices.h"
#include "platform/live/WindowEvents.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/posix/Process.h"
#include "platform/posix/Signals.h"
#include "platform/posix/TimeOfDay.h"

namespace online::live {
namespace {

using platform::host::Nanoseconds;
constexpr Nanoseconds Millisecond = platform::host::NanosecondsPerMillisecond;
constexpr Nanoseconds FirstRetry = FirstRetryMilliseconds * Millisecond;
constexpr Nanoseconds LongestRetry = LongestRetryMilliseconds * Millisecond;
constexpr std::string_view TitleName = "Paletki";
constexpr std::string_view TitleSeparator = " — ";

}  // namespace

RoomCode NewRoomCode() {
  std::array<std::uint8_t, 10> bits{};
  std::size_t filled = 0;
  while (filled < bits.size()) {
    const ssize_t got = getrandom(bits.data() + filled, bits.size() - filled, 0);
    if (got < 0) {
      // Without a random source no code may be drawn: a guessable room is no room.
      std::perror("paletki: no random numbers for a room's code");
      platform::posix::EndProcess(1);
    }
    filled += static_cast<std::size_t>(got);
  }
  return RoomCode::FromRandomBits(bits);
}

LiveRoom::LiveRoom(platform::live::LiveConsole& console, const platform::FrameBuffer& screen, WebAddress relay)
    : console_(console), screen_(screen), relay_(relay, [this] { Host().Wake(); }) {
  view_.relay = AddressText(relay, true);
}

bool LiveRoom::OpenDisplay(std::string& problem) {
  if (!Host().Open()) {
    problem = Host().Problem();
    return false;
  }
  Host().Present(screen_, true);
  return true;
}

void LiveRoom::SetLink(std::string link) {
  // SDL keeps it on offer for as long as the program runs (the window's events serve it).
  view_.linkCopied = SDL_SetClipboardText(link.c_str()) == 0;
  view_.link = std::move(link);
}

bool LiveRoom::Connect(std::string& problem) {
  if (!relay_.Start(problem)) return false;
  relay_.Open();
  attemptSince_ = Now();
  return true;
}

void LiveRoom::WaitForStart() {
  for (;;) {
    TakeInWindow(false);
    TakeIn();
    if (session_->Started()) return;
    if (session_->GetStatus().ended) RoomEnded();
    // A key, a close, an expose or the connection's wake-up ends the wait.
    Host().WaitForEvent(std::clamp(NextLook(), Now(), Now() + platform::host::HostConsole::LongestBlock), *this);
  }
}

void LiveRoom::Attach(OnlinePlay& play) {
  play_ = &play;
  view_.started = true;
  StatusChanged();
}

Nanoseconds LiveRoom::Now() {
  return platform::posix::MonotonicNow();
}

std::uint32_t LiveRoom::TimeOfDay() {
  return platform::posix::LocalTimeOfDayMilliseconds();
}

void LiveRoom::TakeIn() {
  TakeInConnection();
  Follow();
  if (breakTaken_ && session_ != nullptr) {
    const Status& status = session_->GetStatus();
    if (!status.ended && (status.waitingForPeer || status.peerLost || status.connectionLost)) LeaveAtBreak();
  }
}

void LiveRoom::TakeInWindow(bool endOnKey) {
  if (platform::posix::TakeTermination()) EndByHost(endOnKey ? RoomEndedExitCode : 0);
  if (platform::posix::TakeQuit()) EndByHost(platform::posix::QuitExitCode);
  if (platform::posix::TakeInterrupt()) {
    // (In the game the console takes Ctrl+C in the terminal as Ctrl-Break, into both games.)
    if (endOnKey) EndByHost(255);
    LeaveAtBreak();
  }
  endOnKey_ = endOnKey;
  Host().TakeEvents(*this);
  if (Host().TakeRedisplay()) Redisplay();
}

void LiveRoom::EventTaken(const SDL_Event& event, platform::host::HostAction action) {
  // Before the game there is none to end.
  if (action == platform::host::HostAction::CtrlBreak && !endOnKey_) LeaveAtBreak();
  if (platform::live::AsksToClose(event)) EndByHost(endOnKey_ ? RoomEndedExitCode : 0);
  if (endOnKey_ && event.type == SDL_KEYDOWN && event.key.repeat == 0) End(RoomEndedExitCode);
}

void LiveRoom::TakeInConnection() {
  if (session_ == nullptr) return;
  for (RelayConnection::Event& event : relay_.TakeEvents())
    held_.push_back(std::move(event));
  // Messages wait here, as they came, while the game holds enough of the other side's keys
  // (a room's timeline replayed): it holds no more of them than it needs.
  while (!held_.empty()) {
    if (held_.front().kind == RelayConnection::Event::Kind::Message &&
        !session_->ReadyForMore(play_ == nullptr ? 0 : play_->InputsAhead()))
      break;
    RelayConnection::Event event = std::move(held_.front());
    held_.pop_front();
    switch (event.kind) {
      case RelayConnection::Event::Kind::Opened:
        connected_ = true;
        view_.relayReached = true;
        attemptSince_.reset();
        lostSince_.reset();
        retryDelay_ = 0;
        session_->Connected();
        break;
      case RelayConnection::Event::Kind::Message:
        session_->Receive(event.message);
        break;
      case RelayConnection::Event::Kind::Closed:
        ConnectionLost(Now());
        break;
    }
  }
  const Nanoseconds now = Now();
  if (attemptSince_ && now - *attemptSince_ >= AttemptTime) {
    // No answer: a relay that is slow or gone is given up on, as a closed connection.
    relay_.Drop();
    ConnectionLost(now);
  }
  if (nextAttempt_ && now >= *nextAttempt_ && !session_->GetStatus().ended) {
    nextAttempt_.reset();
    relay_.Open();
    attemptSince_ = now;
  }
}

void LiveRoom::ConnectionLost(Nanoseconds now) {
  connected_ = false;
  attemptSince_.reset();
  if (session_->GetStatus().ended) return;
  if (view_.relayReached) {
    session_->Disconnected();
  } else if (!view_.attemptFailed) {
    // Nothing was lost: the relay is not there, or not yet; it is tried as long as a lost
    // one would be (the page's rule), and said as such.
    view_.attemptFailed = true;
    StatusChanged();
  }
  if (!lostSince_) lostSince_ = now;
  if (now - *lostSince_ > ReconnectTime) {
    session_->GaveUp();
    return;
  }
  retryDelay_ = std::min(retryDelay_ == 0 ? FirstRetry : retryDelay_ * 2, LongestRetry);
  nextAttempt_ = now + retryDelay_;
}

Nanoseconds LiveRoom::NextLook() {
  if (attemptSince_) return *attemptSince_ + AttemptTime;
  return nextAttempt_.value_or(Surroundings::NextLook());
}

void LiveRoom::Redisplay() {
  if (!Host().Present(screen_, true)) Host().RequestRedisplay();
}

void LiveRoom::Send(const Bytes& message) {
  relay_.Send(message);
}

void LiveRoom::Follow() {
  if (follower_ && session_ != nullptr) follower_(*session_);
}

void LiveRoom::StatusChanged() {
  if (session_ == nullptr || leaving_) return;
  const Status& status = session_->GetStatus();
  if (Host().Display().SetNotice(WindowNotice(status, view_))) Host().RequestRedisplay();
  std::string notice = MainNotice(status, view_);
  if (LinkShown(status, view_)) notice += " " + view_.link;
  std::string title = std::string(TitleName) + std::string(TitleSeparator) + notice;
  if (const std::string delay = DelayNotice(status); !delay.empty())
    title += std::string(TitleSeparator) + delay;
  if (title != title_) {
    title_ = title;
    Host().Display().SetTitle(title_);
  }
  if (notice != said_) {
    said_ = notice;
    std::fprintf(stderr, "paletki: %s\n", notice.c_str());
    // The rule that ended the room, for whoever looks into it.
    if (status.ended && !status.reason.empty())
      std::fprintf(stderr, "paletki: the room ended: %s\n", status.reason.c_str());
  }
}

void LiveRoom::LastWords() {
  Follow();
  relay_.Finish(LastWordsTime);
}

void LiveRoom::RoomEnded() {
  // The room ended under the game: its last picture stays, the window says why, until the
  // person closes the window or presses a key.
  view_.stopped = true;
  StatusChanged();
  LastWords();
  std::fprintf(stderr, "paletki: the room is closed; a key or closing the window ends the game\n");
  for (;;) {
    TakeInWindow(true);
    Host().WaitForEvent(Now() + platform::host::HostConsole::LongestBlock, *this);
  }
}

void LiveRoom::LeaveAtBreak() {
  // As a local game's Ctrl-Break ends.
  platform::posix::WriteStandardOutput("^C\n");
  EndByHost(255);
}

void LiveRoom::EndByHost(int exitCode) {
  // The person ends it: the room's end needs no telling.
  leaving_ = true;
  if (session_ != nullptr && !session_->GetStatus().ended) session_->LeaveRoom();
  End(exitCode);
}

void LiveRoom::End(int exitCode) {
  LastWords();
  platform::posix::EndProcess(exitCode);
}

}  // namespace online::live
