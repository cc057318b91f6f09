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

LiveRoom::LiveRoom(const platform::FrameBuffer& screen, WebAddress relay)
    : screen_(screen), relay_(relay, [this] { host_.Wake(); }) {
  view_.relay = AddressText(relay, true);
}

bool LiveRoom::OpenDisplay(std::string& problem) {
  if (!host_.Open()) {
    problem = host_.Problem();
    return false;
  }
  host_.Present(screen_, true);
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

void LiveRoom::Attach(OnlineConsole& console) {
  console_ = &console;
  view_.started = true;
  StatusChanged();
  host_.PlayInto(console.Input());
}

Nanoseconds LiveRoom::Now() {
  return platform::posix::MonotonicNow();
}

std::uint32_t LiveRoom::TimeOfDay() {
  return platform::posix::LocalTimeOfDayMilliseconds();
}

void LiveRoom::TakeIn() {
  TakeInWindow(false);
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
    // Ctrl+C in the terminal is Ctrl-Break, as in a local game: into both machines' games.
    if (console_ != nullptr && !endOnKey) {
      console_->Interrupt();
      breakTaken_ = true;
    } else if (endOnKey) {
      EndByHost(255);
    } else {
      LeaveAtBreak();
    }
  }
  endOnKey_ = endOnKey;
  host_.TakeEvents(*this);
  if (host_.TakeRedisplay()) redisplay_ = true;
  if (redisplay_) Redisplay();
}

void LiveRoom::EventTaken(const SDL_Event& event, platform::host::HostAction action) {
  if (action == platform::host::HostAction::CtrlBreak && !endOnKey_) {
    // In the game the keyboard has handed it to the games; before it, there is none to end.
    if (console_ == nullptr) LeaveAtBreak();
    breakTaken_ = true;
  }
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
        !session_->ReadyForMore(console_ == nullptr ? 0 : console_->InputsAhead()))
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

std::optional<Nanoseconds> LiveRoom::NextConnectionTime() const {
  if (attemptSince_) return *attemptSince_ + AttemptTime;
  return nextAttempt_;
}

void LiveRoom::WaitUntil(Nanoseconds until) {
  const Nanoseconds now = Now();
  if (const auto connection = NextConnectionTime()) until = std::min(until, std::max(*connection, now));
  // A key, a close, an expose or the connection's wake-up ends it (the event that did is
  // taken in there); everything else that came is taken in below.
  endOnKey_ = false;
  host_.WaitForEvent(until, *this);
  TakeIn();
}

void LiveRoom::Show(const platform::FrameBuffer& screen) {
  redisplay_ = !host_.Present(screen, redisplay_ || !shown_);
  shown_ = shown_ || !redisplay_;
}

void LiveRoom::Redisplay() {
  redisplay_ = !host_.Present(screen_, true);
}

void LiveRoom::Send(const Bytes& message) {
  relay_.Send(message);
}

void LiveRoom::Write(std::string_view text) {
  platform::posix::WriteStandardOutput(text);
}

void LiveRoom::Follow() {
  if (follower_ && session_ != nullptr) follower_(*session_);
}

void LiveRoom::StatusChanged() {
  if (session_ == nullptr || leaving_) return;
  const Status& status = session_->GetStatus();
  if (host_.Display().SetNotice(WindowNotice(status, view_))) redisplay_ = true;
  std::string notice = MainNotice(status, view_);
  if (LinkShown(status, view_)) notice += " " + view_.link;
  std::string title = std::string(TitleName) + std::string(TitleSeparator) + notice;
  if (const std::string delay = DelayNotice(status); !delay.empty())
    title += std::string(TitleSeparator) + delay;
  if (title != title_) {
    title_ = title;
    host_.Display().SetTitle(title_);
  }
  if (notice != said_) {
    said_ = notice;
    std::fprintf(stderr, "paletki: %s\n", notice.c_str());
    // The rule that ended the room, for whoever looks into it.
    if (status.ended && !status.reason.empty())
      std::fprintf(stderr, "paletki: the room ended: %s\n", status.reason.c_str());
  }
}

void LiveRoom::Stop(int exitCode) {
  if (exitCode >= 0) End(exitCode);
  // The room ended under the game: its last picture stays, the window says why, until the
  // person closes the window or presses a key.
  view_.stopped = true;
  StatusChanged();
  Follow();
  relay_.Finish(LastWordsTime);
  std::fprintf(stderr, "paletki: the room is closed; a key or closing the window ends the game\n");
  for (;;) {
    TakeInWindow(true);
    host_.WaitForEvent(Now() + OnlineConsole::LongestBlock, *this);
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
  Follow();
  relay_.Finish(LastWordsTime);
  platform::posix::EndProcess(exitCode);
}

}  // namespace online::live
