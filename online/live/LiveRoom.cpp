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
// The last stretch of a wait is slept on the clock: SDL's event wait counts whole
// milliseconds and may wake late.
constexpr Nanoseconds EventWaitMargin = 5 * Millisecond;
// How often a wait looks at the controllers while one is plugged in (SDL sees their changes
// only when it looks).
constexpr Nanoseconds JoystickLookInterval = 4 * Millisecond;
// How often SDL looks at the window system when it can tell that nothing came.
constexpr Nanoseconds WindowSystemLookInterval = 4 * Millisecond;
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
    : screen_(screen), relay_(relay, [this] {
        // From the connection's thread: SDL's queue takes events from any thread, and an
        // event ends the window's event wait; one is enough until the events are taken.
        if (wakePending_.exchange(true)) return;
        SDL_Event event{};
        event.type = wakeEvent_;
        SDL_PushEvent(&event);
      }) {
  view_.relay = AddressText(relay, true);
}

bool LiveRoom::OpenDisplay(std::string& problem) {
  if (!display_.Open()) {
    problem = display_.Problem();
    return false;
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  keyboard_.emplace(idleKeys_);
  display_.Present(screen_, true);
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
  keyboard_.emplace(console.Input());
  controllers_.emplace(console.Input());
  // Without controller support the keyboard alone plays.
  controllers_->Start();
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
  const Nanoseconds now = Now();
  if (redisplay_ || now - lastWindowSystemLook_ >= WindowSystemLookInterval ||
      !display_.WindowSystemQuiet()) {
    SDL_PumpEvents();
    lastWindowSystemLook_ = now;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    HandleEvent(event, endOnKey);
  if (redisplay_) Redisplay();
}

void LiveRoom::HandleEvent(const SDL_Event& event, bool endOnKey) {
  if (event.type == wakeEvent_) return;
  const Nanoseconds now = Now();
  const platform::host::HostAction action = keyboard_->Handle(event, now);
  if (action == platform::host::HostAction::ToggleFullScreen) {
    display_.ToggleFullScreen();
    redisplay_ = true;
  }
  if (action == platform::host::HostAction::CtrlBreak && !endOnKey) {
    // In the game the keyboard has handed it to the games; before it, there is none to end.
    if (console_ == nullptr) LeaveAtBreak();
    breakTaken_ = true;
  }
  if (controllers_) controllers_->Handle(event, now);
  if (platform::live::AsksToClose(event)) EndByHost(endOnKey ? RoomEndedExitCode : 0);
  if (platform::live::AsksForRedisplay(event)) redisplay_ = true;
  if (endOnKey && event.type == SDL_KEYDOWN && event.key.repeat == 0) End(RoomEndedExitCode);
}

void LiveRoom::TakeInConnection() {
  if (session_ == nullptr) return;
  wakePending_ = false;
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
  if (until > now) {
    if (controllers_ && SDL_NumJoysticks() > 0) {
      platform::posix::SleepUntil(std::min(until, now + JoystickLookInterval));
    } else if (until - now <= EventWaitMargin) {
      platform::posix::SleepUntil(until);
    } else {
      // A key, a close, an expose or the connection's wake-up ends it.
      const auto timeout = static_cast<int>((until - now - EventWaitMargin) / Millisecond);
      SDL_WaitEventTimeout(nullptr, std::max(timeout, 1));
      // What woke it is taken in below, with everything else.
      lastWindowSystemLook_ = 0;
    }
  }
  TakeIn();
}

void LiveRoom::Show(const platform::FrameBuffer& screen) {
  redisplay_ = !display_.Present(screen, redisplay_ || !shown_);
  shown_ = shown_ || !redisplay_;
}

void LiveRoom::Redisplay() {
  redisplay_ = !display_.Present(screen_, true);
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
  if (display_.SetNotice(WindowNotice(status, view_))) redisplay_ = true;
  std::string notice = MainNotice(status, view_);
  if (LinkShown(status, view_)) notice += " " + view_.link;
  std::string title = std::string(TitleName) + std::string(TitleSeparator) + notice;
  if (const std::string delay = DelayNotice(status); !delay.empty())
    title += std::string(TitleSeparator) + delay;
  if (title != title_) {
    title_ = title;
    display_.SetTitle(title_);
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
    SDL_WaitEventTimeout(nullptr, static_cast<int>(OnlineConsole::LongestBlock / Millisecond));
    lastWindowSystemLook_ = 0;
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
