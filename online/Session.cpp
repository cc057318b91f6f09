/*
 * Runs one client's place in an online room from joining to its end, reaching the connection, the
 * clock and the host through around_. Connected sends a Create or a Join; Receive decodes what
 * comes back, and Handle lets a welcome, start, input or ping act only once WelcomeProblem or
 * MessageProblem finds nothing wrong. A welcome opens a replay of the timeline, which CaughtUp
 * closes; the start, received or sent by the creator after its pings, makes the lockstep that
 * takes the keys. A lost connection keeps role, token and lockstep for the next one. The first End
 * stands.
 */
#include "online/Session.h"

#include <algorithm>
#include <string>

namespace online {
namespace {

constexpr platform::host::Nanoseconds Millisecond = platform::host::NanosecondsPerMillisecond;
constexpr std::size_t MaxPicturesKept = 200'000;  // over five hours of checkpoints

bool Zero(const Token& token) {
  return std::all_of(token.begin(), token.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

// Taken by value because the times are sorted in place. With none measured the answer is the
// longest delay allowed.
std::uint16_t ChooseDelay(std::vector<platform::host::Nanoseconds> roundTrips) {
  if (roundTrips.empty()) return MaxDelay;
  // A handful of times, sorted as a hand of cards is: the library's sort was 640 B of the
  // page's wasm.
  for (std::size_t i = 1; i < roundTrips.size(); ++i) {
    for (std::size_t j = i; j > 0 && roundTrips[j] < roundTrips[j - 1]; --j)
      std::swap(roundTrips[j], roundTrips[j - 1]);
  }
  const platform::host::Nanoseconds middle = roundTrips[roundTrips.size() / 2];
  const platform::host::Nanoseconds spread = roundTrips.back() - roundTrips.front();
  // Half the middle round trip, twice the spread and 20 ms, rounded up to a step of 10 ms. Times
  // of 40, 50 and 44 ms have the middle 44 and the spread 10, so 22 + 20 + 20 = 62, which becomes
  // 70. The clamp to 30 and MaxDelay also makes the cast to 16 bits lossless.
  const platform::host::Nanoseconds delay = middle / 2 + 2 * spread + 20 * Millisecond;
  const std::int64_t steps = (delay + 10 * Millisecond - 1) / (10 * Millisecond);
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(steps * 10, 30, MaxDelay));
}

// An entry that brings a token starts as a return to a seat: Connected then sends a Join even if
// the entry says create.
Session::Session(Surroundings& around, const Entry& entry) : around_(around), entry_(entry) {
  status_.token = entry.token;
}

// Empty before the first welcome and for a watcher. The cast holds because Right and Left have the
// same numbers in Role and Side. An empty result equals no side, which the comparisons in Handle
// and MessageProblem rely on.
std::optional<Side> Session::LocalSide() const {
  if (!status_.role || *status_.role == Role::Watcher) return std::nullopt;
  return static_cast<Side>(*status_.role);
}

// A game over does not count as stopped, and Receive goes on taking messages after one.
bool Session::Stopped() const {
  return status_.ended && status_.ended->reason != EndReason::GameOver;
}

void Session::Connected() {
  if (status_.ended) return;
  status_.connectionLost = false;
  // The first welcome stores the creator's token, so a later connection joins the same room again.
  // If the line dropped before that welcome, the Create is sent once more.
  if (entry_.create && Zero(status_.token)) {
    around_.Send(EncodeCreate(entry_.code));
  } else {
    around_.Send(
        EncodeJoin(entry_.code, status_.token, entry_.watchOnly ? JoinMode::Watch : JoinMode::PlayOrWatch));
  }
  Changed();
}

// Clears only what belongs to one connection. Forgetting the ping times keeps the time offline
// from being counted as a round trip.
void Session::Disconnected() {
  joined_ = false;
  welcomed_ = false;
  pingSentAt_.reset();
  lastPingArrival_.reset();
  if (status_.ended) return;
  status_.connectionLost = true;
  Changed();
}

void Session::GaveUp() {
  if (!status_.ended)
    End(EndReason::StayedAway, LocalSide() ? static_cast<std::uint8_t>(*LocalSide()) : NoSide,
        "the connection to the relay stayed lost longer than a seat is kept");
}

void Session::LeaveRoom() {
  Leave(LeaveReason::Left, EndReason::Left, LocalSide() ? static_cast<std::uint8_t>(*LocalSide()) : NoSide,
        "left the room");
}

void Session::Receive(std::span<const std::uint8_t> bytes) {
  if (status_.ended && status_.ended->reason != EndReason::GameOver) return;
  const DecodeResult read = DecodeServerMessage(bytes);
  if (read.otherVersion) {
    // Calls End directly, so no farewell goes to a relay that speaks another version.
    End(EndReason::OldVersion, NoSide, "the relay speaks another version of the protocol");
  } else if (!read.message) {
    // The relay checks every message before it forwards it: a malformed one is the relay's.
    RelayFailed(std::string("a malformed message from the relay: ") + read.error);
  } else {
    Handle(*read.message);
  }
}

// Before the start there is no lockstep and so nothing to limit. After it, the inputs waiting
// there and those in queued together must stay below MaxPendingInputs.
bool Session::ReadyForMore(std::size_t queued) const {
  if (!lockstep_) return true;
  if (lockstep_->Waiting() + queued < MaxPendingInputs) return true;
  // Nothing to go on with: what lets the waiting keys through is still to come.
  return queued == 0 && !lockstep_->Releasable();
}

void Session::Overrun() {
  RelayFailed("more from the relay than a room's timeline can hold");
}

// The follower is kept, so it may be set before there is a lockstep; StartReceived then hands it
// on.
void Session::FollowTimeline(std::function<void(const platform::TimedInput&)> follower) {
  timelineFollower_ = std::move(follower);
  if (lockstep_) lockstep_->FollowReleased(timelineFollower_);
}

// Returns null for a welcome that fits. It must run before Welcomed, which overwrites the role and
// token it compares with.
const char* Session::WelcomeProblem(const Welcome& welcome) const {
  if (welcomed_) return "a second welcome on one connection";
  if (!(welcome.code == entry_.code)) return "a welcome to another room";
  const bool seated = welcome.role != Role::Watcher;
  const bool noToken = Zero(welcome.token);
  // The two are equal in just the two wrong cases: both true is a seat without a token, both false
  // a watcher with one.
  if (seated == noToken) return seated ? "a seat without a token" : "a watcher with a token";
  if (status_.role) {
    // Back after a lost connection: the seat (or the watcher's place) held before.
    if (welcome.role != *status_.role) return "a welcome in another role than the one held";
    if (seated && welcome.token != status_.token) return "a seat's token changed";
  } else if (entry_.create) {
    if (welcome.role != Role::Right) return "the creator not given the right side";
  } else if (entry_.watchOnly) {
    if (welcome.role != Role::Watcher) return "a seat to a watcher";
  } else if (welcome.role == Role::Right && Zero(entry_.token)) {
    // A guest's first Join carries no token. With one, the entry may be the creator coming back,
    // for whom the right side is in order.
    return "the creator's side to a guest";
  }
  if (start_ && !welcome.started) return "a started room said not to have started";
  return nullptr;
}

const char* Session::MessageProblem(const ServerMessage& message) const {
  if (!welcomed_) return "a message before the welcome";
  const std::optional<Side> local = LocalSide();
  if (const auto* change = std::get_if<PeerChange>(&message)) {
    if (local == change->side) return "news of this side's own connection";
  } else if (std::holds_alternative<CaughtUp>(message)) {
    if (!replaying_) return "caught up without a timeline";
    // The welcome promised a start, and the whole timeline has now passed without it.
    if (welcomeStarted_ && !start_) return "a started room's timeline without its start";
  } else if (const auto* start = std::get_if<Start>(&message)) {
    if (start_) {
      // A timeline sent again brings the start again, the same.
      if (!replaying_ || !welcomeStarted_) return "a start of a room that has started";
      if (!(*start_ == *start)) return "another start";
    } else if (replaying_ && !welcomeStarted_) {
      // The timeline holds what came before the welcome, so it cannot contain a start the welcome
      // denied. A new start comes only after CaughtUp has cleared replaying_.
      return "a start in the timeline of a room that had not started";
    } else if (!replaying_ && local == Side::Right) {
      return "a start the creator did not send";
    }
  } else if (const auto* inputs = std::get_if<Inputs>(&message)) {
    // Handle uses lockstep_ for inputs without testing it. This line allows that, since
    // StartReceived sets start_ and lockstep_ together.
    if (!start_) return "keys before the start";
    if (local == inputs->side && !replaying_) return "this side's own keys from the relay";
    if (inputs->completeTo != Final && inputs->completeTo > LatestGameTime)
      return "a completion later than a room can last";
    // Looking at the last time is enough, because the decoder accepts only inputs and checkpoints
    // in rising order of time.
    if (!inputs->inputs.empty() && inputs->inputs.back().time > LatestGameTime)
      return "keys later than a room can last";
    if (!inputs->checkpoints.empty() && inputs->checkpoints.back().time > LatestGameTime)
      return "a picture hash later than a room can last";
  } else if (const auto* ping = std::get_if<Ping>(&message)) {
    if (!local) return "a ping to a watcher";
    if (ping->side == *local) return "this side's own ping from the relay";
  }
  return nullptr;
}

void Session::Handle(const ServerMessage& message) {
  if (const auto* ended = std::get_if<Ended>(&message)) {
    // The relay closes the connection after it; the host opens it again, as after a loss.
    if (ended->reason == EndReason::NoSuchRoom && entry_.paired && !status_.role) return;
    End(ended->reason, ended->side,
        "the relay ended the room (reason " + std::to_string(static_cast<int>(ended->reason)) +
            (ended->side == NoSide ? std::string() : ", side " + std::to_string(ended->side)) + ")");
    return;
  }
  if (const auto* welcome = std::get_if<Welcome>(&message)) {
    if (const char* wrong = WelcomeProblem(*welcome)) {
      RelayFailed(wrong);
    } else {
      Welcomed(*welcome);
    }
    return;
  }
  if (const char* wrong = MessageProblem(message)) {
    RelayFailed(wrong);
    return;
  }
  const std::optional<Side> local = LocalSide();
  if (const auto* change = std::get_if<PeerChange>(&message)) {
    if (change->state == PeerState::Joined || change->state == PeerState::Back) {
      status_.peerLost = false;
      status_.lostSide.reset();
      // The creator measures the round trip once the guest is there, and again if the
      // guest came back before the start.
      if (local == Side::Right && !start_ && change->side == Side::Left) {
        status_.phase = Status::Phase::Starting;
        // Times from before the guest's return are dropped, so the delay is chosen from the
        // present line alone.
        roundTrips_.clear();
        SendPing();
      }
    } else {
      status_.peerLost = true;
      status_.lostSide = change->side;
    }
    Changed();
  } else if (std::holds_alternative<CaughtUp>(message)) {
    replaying_ = false;
  } else if (const auto* start = std::get_if<Start>(&message)) {
    // A start that comes again has already been found equal to the first; building a new lockstep
    // would lose the keys it holds.
    if (!start_) StartReceived(*start);
  } else if (const auto* inputs = std::get_if<Inputs>(&message)) {
    if (const char* wrong = lockstep_->AddRemote(*inputs, replaying_)) {
      // The fault is put on the side whose inputs these are, not on the relay that forwarded them.
      OtherSideWrong(inputs->side, wrong);
      return;
    }
    // The other player's checkpoints against this side's (a watcher compares none; this
    // side's own come back only in a replay).
    if (!local || inputs->side == *local) return;
    for (const Checkpoint& checkpoint : inputs->checkpoints) {
      if (!comparison_.Other({inputs->side, checkpoint.time, checkpoint.version, checkpoint.hash})) {
        Leave(LeaveReason::PicturesDiffer, EndReason::PicturesDiffer, NoSide,
              "the pictures differ at game time " + std::to_string(comparison_.Mismatch().value_or(checkpoint.time)));
        return;
      }
    }
  } else if (const auto* ping = std::get_if<Ping>(&message)) {
    if (ping->reply) {
      Pong(ping->id);
    } else if (Joined()) {
      // The answer carries the same id, by which Pong knows it for the ping still open.
      around_.Send(EncodePing({*local, ping->id, true}));
      if (!start_) PingArrived();
    }
  }
}

// Expects a welcome that WelcomeProblem has passed. The role is set early because LocalSide, used
// further down, reads it.
void Session::Welcomed(const Welcome& welcome) {
  joined_ = true;
  welcomed_ = true;
  replaying_ = true;
  welcomeStarted_ = welcome.started;
  status_.role = welcome.role;
  status_.token = welcome.token;
  // A creator alone before the start is still waiting for a guest, not missing one. Once the room
  // has started, or for a guest or watcher, an absent peer counts as lost.
  status_.peerLost = !welcome.peerPresent && (welcome.role != Role::Right || welcome.started);
  status_.lostSide.reset();
  // How far the relay holds this side's keys: what it did not get goes again (back after a
  // lost connection), and nothing claims less (a page loaded again, whose lockstep comes
  // with the start in the timeline).
  if (LocalSide()) relayHolds_ = *LocalSide() == Side::Right ? welcome.rightComplete : welcome.leftComplete;
  if (lockstep_ && LocalSide()) lockstep_->SentUpTo(relayHolds_);
  if (!welcome.started) {
    status_.phase = welcome.role == Role::Right && !welcome.peerPresent ? Status::Phase::WaitingForGuest
                                                                        : Status::Phase::Starting;
    if (welcome.role == Role::Right && welcome.peerPresent) {
      roundTrips_.clear();
      SendPing();
    }
  }
  Changed();
}

// Reached from Handle for a start off the relay and from Pong for the creator's own. What the
// relay already holds is passed on at once, since Welcomed may have run before there was a
// lockstep to tell.
void Session::StartReceived(const Start& start) {
  start_ = start;
  startedAt_ = around_.Now();
  lockstep_ = std::make_unique<Lockstep>(LocalSide(), start.delay);
  if (LocalSide()) lockstep_->SentUpTo(relayHolds_);
  if (timelineFollower_) lockstep_->FollowReleased(timelineFollower_);
  status_.delay = start.delay;
  status_.phase = Status::Phase::Playing;
  Changed();
}

// Only the creator's paths lead here, hence the fixed side. Each ping gets a new id, and the next
// goes out only when this one is answered.
void Session::SendPing() {
  if (!Joined()) return;
  pingSentAt_ = around_.Now();
  around_.Send(EncodePing({Side::Right, ++pingId_, false}));
}

void Session::Pong(std::uint32_t id) {
  // Drops answers that are late, repeated or to an earlier ping; resetting pingSentAt_ below is
  // what makes a repeat fail here.
  if (start_ || LocalSide() != Side::Right || !pingSentAt_ || id != pingId_) return;
  roundTrips_.push_back(around_.Now() - *pingSentAt_);
  pingSentAt_.reset();
  if (roundTrips_.size() < RoundTrips) {
    SendPing();
    return;
  }
  // The remainder keeps the clock below 86,400,000 ms, the bound the decoder sets for a start.
  const Start start{around_.TimeOfDay() % DayMilliseconds, ChooseDelay(roundTrips_)};
  around_.Send(EncodeStart(start));
  // The creator starts at once, without waiting for the relay to send its start back.
  StartReceived(start);
}

// Pictures are kept for watchers and after the end too, but only a seated player still in the room
// compares them. For that player the start must have come, as lockstep_ is used untested. A
// difference can also show in Handle, when the other side's checkpoint arrives second.
void Session::OwnPicture(const PictureHash& hash) {
  if (ownPictures_.size() < MaxPicturesKept) ownPictures_.push_back(hash);
  if (!LocalSide() || status_.ended) return;
  lockstep_->AddCheckpoint({hash.time, hash.version, hash.hash});
  if (!comparison_.Own(hash)) {
    Leave(LeaveReason::PicturesDiffer, EndReason::PicturesDiffer, NoSide,
          "the pictures differ at game time " + std::to_string(comparison_.Mismatch().value_or(hash.time)));
  }
}

// The first ping only sets the mark. Arrivals at 0, 50 and 110 ms give gaps of 50 and 60; once
// RoundTrips gaps are held, the oldest makes room for the new one.
void Session::PingArrived() {
  const platform::host::Nanoseconds now = around_.Now();
  // The creator sends its next ping when the guest's answer comes back: the time between
  // two is a round trip (and a little more, which only makes it safer).
  if (lastPingArrival_) {
    if (guestRoundTrips_.size() == RoundTrips) guestRoundTrips_.erase(guestRoundTrips_.begin());
    guestRoundTrips_.push_back(now - *lastPingArrival_);
  }
  lastPingArrival_ = now;
}

std::optional<platform::host::Nanoseconds> Session::RoundTrip() const {
  // The creator's longest; between the creator's pings is a round trip and the creator's
  // own time to answer, so there the shortest.
  const bool creator = LocalSide() == Side::Right;
  const std::vector<platform::host::Nanoseconds>& trips = creator ? roundTrips_ : guestRoundTrips_;
  // Without this test the largest or smallest of an empty list would be read, which is undefined.
  // A watcher ends here, since pings to one are refused.
  if (trips.empty()) return std::nullopt;
  return creator ? *std::max_element(trips.begin(), trips.end()) : *std::min_element(trips.begin(), trips.end());
}

void Session::SetWaitingForPeer(bool waiting) {
  // Repeating the same value reports nothing, so the host hears only of real changes.
  if (status_.waitingForPeer == waiting) return;
  status_.waitingForPeer = waiting;
  Changed();
}

void Session::SetCatchingUp(bool catchingUp) {
  if (status_.catchingUp == catchingUp) return;
  status_.catchingUp = catchingUp;
  Changed();
}

void Session::GameOver() {
  if (status_.ended) return;
  if (Joined()) {
    if (lockstep_ && LocalSide()) {
      // The final completion and the last inputs must go out before the Leave, and all of it
      // before End clears joined_.
      lockstep_->ClaimLocal(Final);
      for (const Inputs& inputs : lockstep_->TakeOutgoing())
        around_.Send(EncodeInputs(inputs));
    }
    around_.Send(EncodeLeave(LocalSide() ? LeaveReason::GameOver : LeaveReason::Left));
  }
  End(EndReason::GameOver, NoSide, "the game is over here");
}

// Later calls change nothing, so the first reason and its words stay. The side is a plain byte to
// leave room for NoSide.
void Session::End(EndReason reason, std::uint8_t side, std::string why) {
  if (status_.ended) return;
  status_.ended = Ended{reason, side};
  status_.reason = std::move(why);
  status_.phase = Status::Phase::Ended;
  status_.waitingForPeer = false;
  joined_ = false;
  Changed();
}

// The relay is told reason while this client's own status shows here; the two may differ. The
// message goes first because End clears joined_.
void Session::Leave(LeaveReason reason, EndReason here, std::uint8_t side, std::string why) {
  // A watcher has only its leaving to say.
  if (Joined()) around_.Send(EncodeLeave(LocalSide() ? reason : LeaveReason::Left));
  End(here, side, std::move(why));
}

void Session::RelayFailed(std::string why) {
  if (status_.ended) return;
  // Set before Leave, so the change that End reports already shows the relay as the cause.
  status_.relayFailed = true;
  Leave(LeaveReason::Left, EndReason::Left, NoSide, std::move(why));
}

void Session::OtherSideWrong(Side side, std::string why) {
  Leave(LeaveReason::BadData, EndReason::BadData, static_cast<std::uint8_t>(side), std::move(why));
}

void Session::Changed() {
  around_.StatusChanged();
}

}  // namespace online
