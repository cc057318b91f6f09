#pragma once
// A simulated machine for an online game: a clock that moves only when the game waits, a
// relay and another player that answer over a line of random latency (in order, as a
// WebSocket delivers), and keys typed on this machine at given real times. The other
// player's game is a model: its clock runs in real time, it says its keys are complete up
// to that clock plus D every 20 ms (or plus its own delay: a game that predicts plays its
// keys at once, and its word comes later than this side's game has gone), and it types the
// keys it is given; its messages may go in bursts. The relay keeps the
// room's timeline by its rules (the start and every Inputs with an input, as sent; of the
// completions alone each side's latest, sent before CaughtUp) for a machine that comes back
// after its line went dead.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "SimulatedMachineConsole.h"
#include "online/Protocol.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "platform/VirtualConsole.h"

namespace online_test {

using platform::host::Nanoseconds;
inline constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

class OnlineWorld : public online::Surroundings, public SimulatedMachine {
 public:
  // side: the side this machine plays; the model plays the other.
  OnlineWorld(online::Side side, unsigned seed, Nanoseconds latencyFrom, Nanoseconds latencyTo)
      : side_(side), random_(seed), latency_(latencyFrom, latencyTo) {}

  void Attach(online::Session& session) { session_ = &session; }
  void Attach(SimulatedMachineConsole& console) { console_ = &console; }

  // A key typed on this machine `after` the start of the game (real time).
  void TypeLocal(Nanoseconds after, platform::Keystroke key) { local_.emplace(after, key); }
  // Ctrl+Pause on this machine: Ctrl-Break.
  void BreakLocal(Nanoseconds after) { breakAt_ = after; }
  // A key the other player types `after` the start, in its own game time then.
  void TypeRemote(Nanoseconds after, platform::Keystroke key) { remote_.emplace(after, key); }
  // The other player stops saying anything after this (its line goes quiet).
  void QuietAfter(Nanoseconds after) { quietAfter_ = after; }
  // This machine's line goes dead `after` the start (what goes either way is lost), the
  // connection is found lost `noticed` later and is back `back` after that.
  void DeadLine(Nanoseconds after, Nanoseconds noticed, Nanoseconds back) {
    deadFrom_ = after;
    lostAt_ = after + noticed;
    backAt_ = after + noticed + back;
  }
  // The other player's keys take effect this long after it types them (a game that
  // predicts: 0), instead of D.
  void SetRemoteDelay(std::uint16_t delay) { remoteDelay_ = delay; }
  // The other player's messages go out together, every `period` (a multiple of 20 ms).
  void Bursts(Nanoseconds period) { bursts_ = period; }
  // When each key was typed on this machine, real time and the game's time then.
  struct Typed {
    Nanoseconds at;
    std::uint64_t gameTime;
  };
  const std::vector<Typed>& TypedLocal() const { return typed_; }
  // Called whenever the machine is asked to do what is due (the console serves or waits).
  void SetStepObserver(std::function<void()> observer) { stepObserver_ = std::move(observer); }
  // The room's timeline as the relay keeps it, as a watcher coming now would get it.
  std::vector<online::Bytes> Timeline() const;

  // Until the session has started: the relay's welcome, the guest's arrival, the pings.
  void StartSession() {
    session_->Connected();
    while (!session_->Started())
      Step(now_ + 100 * Ms);
    startedAt_ = now_;
    delay_ = remoteDelay_.value_or(session_->GetStart().delay);
    nextClaim_ = now_;
  }

  Nanoseconds Now() override { return now_; }
  std::uint32_t TimeOfDay() override { return 12u * 3600u * 1000u + 345; }
  void TakeIn() override { Step(now_); }
  void WaitUntil(Nanoseconds until) override { Step(until); }
  void Send(const online::Bytes& message) override;
  void StatusChanged() override { statuses_.push_back(session_->GetStatus()); }
  void LastWords() override {}
  [[noreturn]] void RoomEnded() override { throw platform::ProgramEnded{-1}; }

  static constexpr Nanoseconds RealTimeLimit = 900'000 * Ms;

  Nanoseconds RealTimePlayed() const { return now_ - startedAt_; }
  const std::vector<online::Status>& Statuses() const { return statuses_; }
  std::vector<online::Inputs>& Sent() { return sent_; }
  // When each of them was sent (since the start), and their bytes in all.
  const std::vector<Nanoseconds>& SentAt() const { return sentAt_; }
  std::size_t SentBytes() const { return sentBytes_; }
  // D in the creator's start, when this machine is the guest.
  void SetGuestDelay(std::uint16_t delay) { guestDelay_ = delay; }
  // Hands a message to this machine after the line's latency.
  void Deliver(const online::Bytes& message) {
    deliverAt_ = std::max(deliverAt_, now_ + latency_(random_));
    incoming_.emplace(deliverAt_, message);
  }

 private:
  // Moves the clock to `until` or to the next event before it, and does what is due.
  void Step(Nanoseconds until);
  void RemoteClaims();
  // What the relay keeps of a message it forwards.
  void Keep(const online::Bytes& message);
  bool LineDead() const;

  online::Side side_;
  std::mt19937 random_;
  std::uniform_int_distribution<Nanoseconds> latency_;
  online::Session* session_ = nullptr;
  SimulatedMachineConsole* console_ = nullptr;
  Nanoseconds now_ = 1000 * Ms;
  Nanoseconds startedAt_ = 0;
  Nanoseconds deliverAt_ = 0;
  Nanoseconds nextClaim_ = 0;
  std::optional<Nanoseconds> quietAfter_;
  std::optional<Nanoseconds> deadFrom_, lostAt_, backAt_;
  bool reconnected_ = false;
  std::vector<online::Bytes> kept_;     // the relay's timeline, but the completions alone
  std::uint32_t latest_[2] = {0, 0};    // each side's latest completion the relay holds
  std::optional<Nanoseconds> breakAt_;
  std::uint16_t delay_ = 0;
  std::optional<std::uint16_t> remoteDelay_;
  Nanoseconds creatorSentStart_ = 0;
  Nanoseconds bursts_ = 0;
  std::vector<online::Bytes> held_;  // the other player's, for its next burst
  std::vector<Typed> typed_;
  std::function<void()> stepObserver_;
  std::uint32_t remoteComplete_ = 0;
  std::multimap<Nanoseconds, online::Bytes> incoming_;
  std::multimap<Nanoseconds, platform::Keystroke> local_;
  std::multimap<Nanoseconds, platform::Keystroke> remote_;
  std::vector<online::Status> statuses_;
  std::vector<online::Inputs> sent_;
  std::vector<Nanoseconds> sentAt_;
  std::size_t sentBytes_ = 0;
  std::uint16_t guestDelay_ = 60;
};

inline void OnlineWorld::Keep(const online::Bytes& message) {
  const online::DecodeResult read = online::DecodeServerMessage(message);
  if (const auto* inputs = std::get_if<online::Inputs>(&*read.message)) {
    latest_[static_cast<int>(inputs->side)] = inputs->completeTo;
    if (inputs->inputs.empty()) return;
  }
  kept_.push_back(message);
}

inline std::vector<online::Bytes> OnlineWorld::Timeline() const {
  std::vector<online::Bytes> timeline = kept_;
  for (int side = 0; side < 2; ++side) {
    if (latest_[side] != 0)
      timeline.push_back(online::EncodeInputs({static_cast<online::Side>(side), latest_[side], {}, {}}));
  }
  return timeline;
}

inline bool OnlineWorld::LineDead() const {
  return deadFrom_ && now_ - startedAt_ >= *deadFrom_ && !(backAt_ && now_ - startedAt_ >= *backAt_);
}

inline void OnlineWorld::Send(const online::Bytes& message) {
  const online::Side other = online::OtherSide(side_);
  const online::RoomCode code = session_->Code();
  if (startedAt_ && LineDead()) return;
  if (startedAt_ && static_cast<online::MessageType>(message[1]) == online::MessageType::Join) {
    // Back: the relay's welcome to the seat's token (the creator's 1, the guest's 2), with
    // how far it holds each side, and the timeline.
    const online::Token token{static_cast<std::uint8_t>(side_ == online::Side::Right ? 1 : 2)};
    const online::Welcome welcome{code, static_cast<online::Role>(side_), token, true, true,
                                  latest_[0], latest_[1]};
    Deliver(online::EncodeWelcome(welcome));
    for (const online::Bytes& kept : Timeline())
      Deliver(kept);
    Deliver(online::EncodeCaughtUp());
    return;
  }
  switch (static_cast<online::MessageType>(message[1])) {
    case online::MessageType::Create:
      Deliver(online::EncodeWelcome({code, online::Role::Right, {1}, false, false, 0, 0}));
      Deliver(online::EncodeCaughtUp());
      Deliver(online::EncodePeer({online::Side::Left, online::PeerState::Joined}));
      break;
    case online::MessageType::Join:
      // The creator's round trips before its start: each ping once the answer to the one
      // before came back.
      Deliver(online::EncodeWelcome({code, online::Role::Left, {2}, true, false, 0, 0}));
      Deliver(online::EncodeCaughtUp());
      Deliver(online::EncodePing({other, 1, false}));
      break;
    case online::MessageType::Ping: {
      const online::DecodeResult read = online::DecodeServerMessage(message);
      Deliver(online::EncodePing({other, std::get<online::Ping>(*read.message).id, true}));
      break;
    }
    case online::MessageType::Pong: {
      const online::DecodeResult read = online::DecodeServerMessage(message);
      const std::uint32_t id = std::get<online::Ping>(*read.message).id;
      // The answer's way to the creator, and the creator's next message's way back.
      const Nanoseconds there = latency_(random_);
      creatorSentStart_ = now_ + there;
      deliverAt_ = std::max(deliverAt_, now_ + there + latency_(random_));
      const online::Bytes next = id < online::Session::RoundTrips
                                     ? online::EncodePing({other, id + 1, false})
                                     : online::EncodeStart({12u * 3600u * 1000u, guestDelay_});
      if (next[1] == static_cast<std::uint8_t>(online::MessageType::Start)) Keep(next);
      incoming_.emplace(deliverAt_, next);
      break;
    }
    case online::MessageType::Inputs: {
      const online::DecodeResult read = online::DecodeServerMessage(message);
      if (read.message) sent_.push_back(std::get<online::Inputs>(*read.message));
      Keep(message);
      sentAt_.push_back(now_ - startedAt_);
      sentBytes_ += message.size();
      break;
    }
    case online::MessageType::Start:
      Keep(message);
      break;
    default:
      break;
  }
}

inline void OnlineWorld::RemoteClaims() {
  if (!startedAt_ || (quietAfter_ && now_ - startedAt_ > *quietAfter_)) return;
  while (nextClaim_ <= now_) {
    // A model that predicts keeps its own clock: the creator's runs from when it sent the
    // start, before this machine got it.
    const Nanoseconds origin = remoteDelay_ && side_ == online::Side::Left ? creatorSentStart_ : startedAt_;
    const auto clock = static_cast<std::uint32_t>((nextClaim_ - origin) / Ms);
    online::Inputs inputs{online::OtherSide(side_), std::max(remoteComplete_, clock + delay_), {}, {}};
    while (!remote_.empty() && remote_.begin()->first <= nextClaim_ - startedAt_) {
      const std::uint32_t time = std::max(clock + delay_, remoteComplete_ + 1);
      inputs.inputs.push_back({time, false, {remote_.begin()->second}});
      inputs.completeTo = std::max(inputs.completeTo, time);
      remoteComplete_ = time;
      remote_.erase(remote_.begin());
    }
    remoteComplete_ = inputs.completeTo;
    Keep(online::EncodeInputs(inputs));
    if (bursts_ != 0) {
      held_.push_back(online::EncodeInputs(inputs));
      if ((nextClaim_ - startedAt_) % bursts_ == 0) {
        for (const online::Bytes& held : held_)
          if (!LineDead()) Deliver(held);
        held_.clear();
      }
    } else if (!LineDead()) {
      Deliver(online::EncodeInputs(inputs));
    }
    nextClaim_ += 20 * Ms;
  }
}

inline void OnlineWorld::Step(Nanoseconds until) {
  if (stepObserver_) stepObserver_();
  // A game left waiting for ever stops the run, as the virtual console's end does.
  if (startedAt_ && now_ - startedAt_ > RealTimeLimit)
    throw platform::RunStopped{platform::RunStopped::Reason::EndReached, 0};
  for (;;) {
    RemoteClaims();
    Nanoseconds next = until;
    if (!incoming_.empty()) next = std::min(next, incoming_.begin()->first);
    if (console_ && !local_.empty()) next = std::min(next, startedAt_ + local_.begin()->first);
    if (console_ && breakAt_) next = std::min(next, startedAt_ + *breakAt_);
    if (startedAt_ && !(quietAfter_ && now_ - startedAt_ > *quietAfter_)) next = std::min(next, nextClaim_);
    if (lostAt_) next = std::min(next, startedAt_ + *lostAt_);
    if (backAt_ && !reconnected_) next = std::min(next, startedAt_ + *backAt_);
    if (next > until) next = until;
    now_ = std::max(now_, next);
    bool did = false;
    while (!incoming_.empty() && incoming_.begin()->first <= now_) {
      const online::Bytes message = incoming_.begin()->second;
      incoming_.erase(incoming_.begin());
      if (!(startedAt_ && LineDead())) session_->Receive(message);
      did = true;
    }
    if (lostAt_ && startedAt_ + *lostAt_ <= now_) {
      lostAt_.reset();
      session_->Disconnected();
      did = true;
    }
    if (backAt_ && !lostAt_ && startedAt_ + *backAt_ <= now_ && !reconnected_) {
      reconnected_ = true;
      session_->Connected();
      did = true;
    }
    while (console_ && !local_.empty() && startedAt_ + local_.begin()->first <= now_) {
      typed_.push_back({now_ - startedAt_, console_->GameTime()});
      console_->Input().Type(local_.begin()->second);
      local_.erase(local_.begin());
      did = true;
    }
    if (console_ && breakAt_ && startedAt_ + *breakAt_ <= now_) {
      console_->Input().KeyDown(platform::host::PcKey::Pause, {false, true, false, false}, std::nullopt, now_);
      breakAt_.reset();
      did = true;
    }
    if (now_ >= until || did) return;
  }
}

}  // namespace online_test
