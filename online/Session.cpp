#include "online/Session.h"

#include <algorithm>

namespace online {
namespace {

constexpr platform::host::Nanoseconds Millisecond = platform::host::NanosecondsPerMillisecond;
constexpr std::size_t MaxPicturesKept = 200'000;  // over five hours of checkpoints

bool IsForwarded(std::uint8_t type) {
  return type >= static_cast<std::uint8_t>(MessageType::Start) &&
         type <= static_cast<std::uint8_t>(MessageType::Pong);
}

}  // namespace

std::uint16_t ChooseDelay(std::vector<platform::host::Nanoseconds> roundTrips) {
  if (roundTrips.empty()) return MaxDelay;
  std::sort(roundTrips.begin(), roundTrips.end());
  const platform::host::Nanoseconds middle = roundTrips[roundTrips.size() / 2];
  const platform::host::Nanoseconds spread = roundTrips.back() - roundTrips.front();
  const platform::host::Nanoseconds delay = middle / 2 + 2 * spread + 20 * Millisecond;
  const std::int64_t steps = (delay + 10 * Millisecond - 1) / (10 * Millisecond);
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(steps * 10, 30, MaxDelay));
}

Session::Session(Surroundings& around, const Entry& entry) : around_(around), entry_(entry) {
  status_.token = entry.token;
}

std::optional<Side> Session::LocalSide() const {
  if (!status_.role || *status_.role == Role::Watcher) return std::nullopt;
  return static_cast<Side>(*status_.role);
}

bool Session::Stopped() const {
  return status_.ended && status_.ended->reason != EndReason::GameOver;
}

void Session::Connected() {
  if (status_.ended) return;
  status_.connectionLost = false;
  const bool haveSeat =
      std::any_of(status_.token.begin(), status_.token.end(), [](std::uint8_t b) { return b != 0; });
  if (entry_.create && !haveSeat) {
    around_.Send(EncodeCreate(entry_.code));
  } else {
    around_.Send(
        EncodeJoin(entry_.code, status_.token, entry_.watchOnly ? JoinMode::Watch : JoinMode::PlayOrWatch));
  }
  Changed();
}

void Session::Disconnected() {
  joined_ = false;
  pingSentAt_.reset();
  lastPingArrival_.reset();
  if (status_.ended) return;
  status_.connectionLost = true;
  Changed();
}

void Session::GaveUp() {
  if (!status_.ended)
    End(EndReason::StayedAway, LocalSide() ? static_cast<std::uint8_t>(*LocalSide()) : NoSide);
}

void Session::LeaveRoom() {
  Leave(LeaveReason::Left, EndReason::Left, LocalSide() ? static_cast<std::uint8_t>(*LocalSide()) : NoSide);
}

void Session::Receive(std::span<const std::uint8_t> bytes) {
  if (status_.ended && status_.ended->reason != EndReason::GameOver) return;
  const DecodeResult read = DecodeServerMessage(bytes);
  if (read.message) {
    Handle(*read.message);
  } else if (read.otherVersion) {
    End(EndReason::OldVersion, NoSide);
  } else if (bytes.size() >= 2 && IsForwarded(bytes[1]) && LocalSide()) {
    Leave(LeaveReason::BadData, EndReason::BadData, static_cast<std::uint8_t>(OtherSide(*LocalSide())));
  } else {
    Leave(LeaveReason::Left, EndReason::BadData, NoSide);
  }
}

void Session::Handle(const ServerMessage& message) {
  const std::optional<Side> local = LocalSide();
  const std::uint8_t other = local ? static_cast<std::uint8_t>(OtherSide(*local)) : NoSide;
  if (const auto* welcome = std::get_if<Welcome>(&message)) {
    Welcomed(*welcome);
  } else if (const auto* change = std::get_if<PeerChange>(&message)) {
    if (change->state == PeerState::Joined || change->state == PeerState::Back) {
      status_.peerLost = false;
      // The creator measures the round trip once the guest is there, and again if the
      // guest came back before the start.
      if (local == Side::Right && !start_ && change->side == Side::Left) {
        status_.phase = Status::Phase::Starting;
        roundTrips_.clear();
        SendPing();
      }
    } else {
      status_.peerLost = true;
    }
    Changed();
  } else if (const auto* ended = std::get_if<Ended>(&message)) {
    End(ended->reason, ended->side);
  } else if (std::holds_alternative<CaughtUp>(message)) {
    replaying_ = false;
  } else if (const auto* start = std::get_if<Start>(&message)) {
    if (start_ && !(*start_ == *start)) {
      Leave(LeaveReason::BadData, EndReason::BadData, static_cast<std::uint8_t>(Side::Right));
    } else if (!start_) {
      StartReceived(*start);
    }
  } else if (const auto* inputs = std::get_if<Inputs>(&message)) {
    const char* wrong = lockstep_ ? lockstep_->AddRemote(*inputs, replaying_) : "keys before the start";
    if (wrong != nullptr) {
      Leave(LeaveReason::BadData, EndReason::BadData, static_cast<std::uint8_t>(inputs->side));
      return;
    }
    // The other player's checkpoints against this side's (a watcher compares none; this
    // side's own come back only in a replay).
    if (!local || inputs->side == *local) return;
    for (const Checkpoint& checkpoint : inputs->checkpoints) {
      if (!comparison_.Other({inputs->side, checkpoint.time, checkpoint.version, checkpoint.hash})) {
        Leave(LeaveReason::PicturesDiffer, EndReason::PicturesDiffer, NoSide);
        return;
      }
    }
  } else if (const auto* ping = std::get_if<Ping>(&message)) {
    if (!local || ping->side == *local) {
      Leave(LeaveReason::BadData, EndReason::BadData, other);
    } else if (ping->reply) {
      Pong(ping->id);
    } else if (Joined()) {
      around_.Send(EncodePing({*local, ping->id, true}));
      if (!start_) PingArrived();
    }
  }
}

void Session::Welcomed(const Welcome& welcome) {
  joined_ = true;
  replaying_ = true;
  status_.role = welcome.role;
  status_.token = welcome.token;
  status_.peerLost = !welcome.peerPresent && (welcome.role != Role::Right || welcome.started);
  if (lockstep_ && LocalSide()) {
    // Back after a lost connection: whatever the relay did not get goes again.
    lockstep_->SentUpTo(*LocalSide() == Side::Right ? welcome.rightComplete : welcome.leftComplete);
  }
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

void Session::StartReceived(const Start& start) {
  start_ = start;
  lockstep_ = std::make_unique<Lockstep>(LocalSide(), start.delay);
  status_.delay = start.delay;
  status_.phase = Status::Phase::Playing;
  Changed();
}

void Session::SendPing() {
  if (!Joined()) return;
  pingSentAt_ = around_.Now();
  around_.Send(EncodePing({Side::Right, ++pingId_, false}));
}

void Session::Pong(std::uint32_t id) {
  if (start_ || LocalSide() != Side::Right || !pingSentAt_ || id != pingId_) return;
  roundTrips_.push_back(around_.Now() - *pingSentAt_);
  pingSentAt_.reset();
  if (roundTrips_.size() < RoundTrips) {
    SendPing();
    return;
  }
  const Start start{around_.TimeOfDay() % DayMilliseconds, ChooseDelay(roundTrips_)};
  around_.Send(EncodeStart(start));
  StartReceived(start);
}

void Session::OwnPicture(const PictureHash& hash) {
  if (ownPictures_.size() < MaxPicturesKept) ownPictures_.push_back(hash);
  if (!LocalSide() || status_.ended) return;
  lockstep_->AddCheckpoint({hash.time, hash.version, hash.hash});
  if (!comparison_.Own(hash)) Leave(LeaveReason::PicturesDiffer, EndReason::PicturesDiffer, NoSide);
}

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
  if (trips.empty()) return std::nullopt;
  return creator ? *std::max_element(trips.begin(), trips.end()) : *std::min_element(trips.begin(), trips.end());
}

void Session::SetWaitingForPeer(bool waiting) {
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
      lockstep_->ClaimLocal(Final);
      for (const Inputs& inputs : lockstep_->TakeOutgoing())
        around_.Send(EncodeInputs(inputs));
    }
    around_.Send(EncodeLeave(LocalSide() ? LeaveReason::GameOver : LeaveReason::Left));
  }
  End(EndReason::GameOver, NoSide);
}

void Session::End(EndReason reason, std::uint8_t side) {
  if (status_.ended) return;
  status_.ended = Ended{reason, side};
  status_.phase = Status::Phase::Ended;
  status_.waitingForPeer = false;
  joined_ = false;
  Changed();
}

void Session::Leave(LeaveReason reason, EndReason here, std::uint8_t side) {
  if (Joined()) around_.Send(EncodeLeave(reason));
  End(here, side);
}

void Session::Changed() {
  around_.StatusChanged();
}

}  // namespace online
