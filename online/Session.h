#pragma once
// One machine's part in a room: what it sends the relay and what it makes of what comes
// back. Before the game: creating or joining the room, the guest's arrival, the round trips
// that choose the input delay, the start. During it: the other side's keys into the
// lockstep, its picture hashes against this side's, the other player's connection lost and
// back, the end of the room. Everything that comes from the network is checked here; what
// is wrong ends the room, never this machine's program.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "online/Lockstep.h"
#include "online/PictureCheck.h"
#include "online/Protocol.h"
#include "online/Surroundings.h"

namespace online {

// How long the relay keeps a player's seat for a lost connection; a client tries to come
// back for as long, the first time after FirstRetry, then at twice the wait each time, up
// to LongestRetry.
inline constexpr std::uint32_t SeatKeptMilliseconds = 15000;
inline constexpr std::uint32_t FirstRetryMilliseconds = 250;
inline constexpr std::uint32_t LongestRetryMilliseconds = 2000;
// The latest game time the protocol lets a side claim (Final aside): a room lives at most
// six hours, and the relay lets a side's completion run ahead of real time by a tenth, D
// and 10 s.
inline constexpr std::uint32_t LatestGameTime = 6u * 3600u * 1000u * 11u / 10u + MaxDelay + 10000u;

// How this machine comes to the room.
struct Entry {
  RoomCode code;
  bool create = false;  // a new room of this code, else joining it
  Token token{};        // a seat held before (all zero: none)
  bool watchOnly = false;
  // The guest of a pairing by the relay's queue: the room may not be open yet when it
  // comes, so "no such room" before its first welcome is a connection to try again.
  bool paired = false;
};

struct Status {
  enum class Phase {
    Connecting,
    WaitingForGuest,  // the creator, until the guest comes
    Starting,         // measuring the round trip, or waiting for the creator's start
    Playing,
    Ended,
  } phase = Phase::Connecting;
  std::optional<Role> role;
  Token token{};
  std::uint16_t delay = 0;      // D, once chosen
  bool peerLost = false;        // the other player's connection is lost (a watcher: either's)
  std::optional<Side> lostSide; // whose, when the relay said (a watcher's notice names it)
  bool connectionLost = false;  // this machine's connection is lost
  bool waitingForPeer = false;  // the game waits for the other side's keys
  bool catchingUp = false;      // replaying the room's timeline at full speed
  std::optional<Ended> ended;   // why the room ended
  // The relay sent what no relay may (a malformed message, one that contradicts the
  // room): the room ended here, and the relay is to blame, not the other player.
  bool relayFailed = false;
  // The rule that ended the room, in the words of the check that fired (the decoder's,
  // the lockstep's, the session's own, or the relay's Ended): for consoles and logs.
  std::string reason;
  bool operator==(const Status&) const = default;
};

class Session {
 public:
  // Round trips measured before the start.
  static constexpr int RoundTrips = 5;
  // Inputs received and not yet delivered to the game, beyond which no more messages are
  // taken in while the game can go on with what it holds (a room's timeline replayed).
  static constexpr std::size_t MaxPendingInputs = 2048;

  Session(Surroundings& around, const Entry& entry);

  const Status& GetStatus() const { return status_; }
  const RoomCode& Code() const { return entry_.code; }
  std::optional<Side> LocalSide() const;
  bool Started() const { return start_.has_value(); }
  const Start& GetStart() const { return *start_; }
  // When this machine sent the start (the creator) or took it in (the guest, a watcher).
  platform::host::Nanoseconds StartedAt() const { return startedAt_; }
  // The lockstep, once the game has started.
  Lockstep& Keys() { return *lockstep_; }
  const Lockstep& Keys() const { return *lockstep_; }
  // Whether messages may go to the relay now (the room is joined and the line is up).
  bool Joined() const { return joined_ && !status_.connectionLost; }
  // Whether the room ended in a way that stops the game here (not a game over on both
  // sides, which each machine plays to its own end).
  bool Stopped() const;

  // --- From the connection ---
  void Connected();
  void Disconnected();
  // The connection stayed away too long: the room is gone for this machine.
  void GaveUp();
  // The player leaves the room of their own will.
  void LeaveRoom();
  void Receive(std::span<const std::uint8_t> bytes);
  // Whether another message may be taken in now without holding more of the other side's
  // keys than needed: those waiting in the lockstep and `queued` (the console's, not yet
  // delivered) are under MaxPendingInputs, or the game can go no further without more.
  bool ReadyForMore(std::size_t queued) const;
  // The other side's inputs received and not yet let through to the game.
  std::size_t InputsWaiting() const { return lockstep_ ? lockstep_->Waiting() : 0; }
  // What the relay sends beyond anything a room can hold: the room ends here.
  void Overrun();

  // --- From the console ---
  // This side's picture at a checkpoint: sent, and compared.
  void OwnPicture(const PictureHash& hash);
  // The game waits for the other side's keys (or no longer does).
  void SetWaitingForPeer(bool waiting);
  void SetCatchingUp(bool catchingUp);
  // The game is over here: the last word, then leaving the room.
  void GameOver();
  // The game stopped at this game time because the room ended (the recording ends there).
  void StoppedAt(std::uint64_t gameTime) { stoppedAt_ = gameTime; }
  std::optional<std::uint64_t> StoppedTime() const { return stoppedAt_; }
  // Hears of every input of the game's timeline as the lockstep lets it through, in order
  // (a recording), from now on.
  void FollowTimeline(std::function<void(const platform::TimedInput&)> follower);
  // The round trip to the other player before the start, if known: the longest of the
  // creator's own pings, or for the guest the shortest time between the creator's pings
  // (each sent once the answer to the one before came back).
  std::optional<platform::host::Nanoseconds> RoundTrip() const;
  // Every picture hash of this side so far (the tests compare both sides').
  const std::vector<PictureHash>& OwnPictures() const { return ownPictures_; }
  std::uint64_t PicturesCompared() const { return comparison_.Compared(); }

 private:
  void Handle(const ServerMessage& message);
  void Welcomed(const Welcome& welcome);
  void StartReceived(const Start& start);
  void Pong(std::uint32_t id);
  void SendPing();
  // The guest: a ping of the creator before the start.
  void PingArrived();
  // The room ended for this reason: the relay said so, or this machine found a reason.
  void End(EndReason reason, std::uint8_t side, std::string why);
  // Leaves the room for this reason, and ends it here.
  void Leave(LeaveReason reason, EndReason here, std::uint8_t side, std::string why);
  // The relay broke the protocol: the room ends here, the relay named.
  void RelayFailed(std::string why);
  // The other side's own data was wrong (the lockstep's or the picture check's finding).
  void OtherSideWrong(Side side, std::string why);
  // What is wrong with a Welcome on this connection, or nullptr.
  const char* WelcomeProblem(const Welcome& welcome) const;
  // What is wrong with a message other than a Welcome or Ended at this point, or nullptr.
  const char* MessageProblem(const ServerMessage& message) const;
  void Changed();

  Surroundings& around_;
  Entry entry_;
  Status status_;
  bool joined_ = false;
  bool welcomed_ = false;   // this connection has had its Welcome
  bool replaying_ = false;  // between a Welcome and the CaughtUp after it
  bool welcomeStarted_ = false;  // the last Welcome said the room had started
  std::optional<Start> start_;
  platform::host::Nanoseconds startedAt_ = 0;
  std::unique_ptr<Lockstep> lockstep_;
  HashComparison comparison_;
  std::vector<PictureHash> ownPictures_;
  std::vector<platform::host::Nanoseconds> roundTrips_;
  std::optional<platform::host::Nanoseconds> pingSentAt_;
  std::uint32_t pingId_ = 0;
  std::uint32_t relayHolds_ = 0;  // this side's keys the relay holds, by its last Welcome
  std::optional<std::uint64_t> stoppedAt_;
  std::function<void(const platform::TimedInput&)> timelineFollower_;
  std::vector<platform::host::Nanoseconds> guestRoundTrips_;  // at most RoundTrips
  std::optional<platform::host::Nanoseconds> lastPingArrival_;
};

// D from the round trips to the other player: half the middle one, twice the spread for
// jitter, and 20 ms for the sends that wait for their turn; in 10 ms steps, 30 to 1000 ms.
std::uint16_t ChooseDelay(std::vector<platform::host::Nanoseconds> roundTrips);

}  // namespace online
