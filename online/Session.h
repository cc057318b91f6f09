#pragma once
// One machine's part in a room: what it sends the relay and what it makes of what comes
// back. Before the game: creating or joining the room, the guest's arrival, the round trips
// that choose the input delay, the start. During it: the other side's keys into the
// lockstep, its picture hashes against this side's, the other player's connection lost and
// back, the end of the room. Everything that comes from the network is checked here; what
// is wrong ends the room, never this machine's program.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "online/Lockstep.h"
#include "online/PictureCheck.h"
#include "online/Protocol.h"
#include "online/Surroundings.h"

namespace online {

// How this machine comes to the room.
struct Entry {
  RoomCode code;
  bool create = false;  // a new room of this code, else joining it
  Token token{};        // a seat held before (all zero: none)
  bool watchOnly = false;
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
  bool peerLost = false;        // the other player's connection is lost
  bool connectionLost = false;  // this machine's connection is lost
  bool waitingForPeer = false;  // the game waits for the other side's keys
  bool catchingUp = false;      // replaying the room's timeline at full speed
  std::optional<Ended> ended;   // why the room ended
  bool operator==(const Status&) const = default;
};

class Session {
 public:
  // Round trips measured before the start.
  static constexpr int RoundTrips = 5;

  Session(Surroundings& around, const Entry& entry);

  const Status& GetStatus() const { return status_; }
  const RoomCode& Code() const { return entry_.code; }
  std::optional<Side> LocalSide() const;
  bool Started() const { return start_.has_value(); }
  const Start& GetStart() const { return *start_; }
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

  // --- From the console ---
  // This side's picture at a checkpoint: sent, and compared.
  void OwnPicture(const PictureHash& hash);
  // The game waits for the other side's keys (or no longer does).
  void SetWaitingForPeer(bool waiting);
  void SetCatchingUp(bool catchingUp);
  // The game is over here: the last word, then leaving the room.
  void GameOver();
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
  void End(EndReason reason, std::uint8_t side);
  // Leaves the room for this reason, and ends it here.
  void Leave(LeaveReason reason, EndReason here, std::uint8_t side);
  void Changed();

  Surroundings& around_;
  Entry entry_;
  Status status_;
  bool joined_ = false;
  bool replaying_ = false;  // between a Welcome and the CaughtUp after it
  std::optional<Start> start_;
  std::unique_ptr<Lockstep> lockstep_;
  HashComparison comparison_;
  std::vector<PictureHash> ownPictures_;
  std::vector<platform::host::Nanoseconds> roundTrips_;
  std::optional<platform::host::Nanoseconds> pingSentAt_;
  std::uint32_t pingId_ = 0;
  std::vector<platform::host::Nanoseconds> guestRoundTrips_;  // at most RoundTrips
  std::optional<platform::host::Nanoseconds> lastPingArrival_;
};

// D from the round trips to the other player: half the middle one, twice the spread for
// jitter, and 20 ms for the sends that wait for their turn; in 10 ms steps, 30 to 1000 ms.
std::uint16_t ChooseDelay(std::vector<platform::host::Nanoseconds> roundTrips);

}  // namespace online
