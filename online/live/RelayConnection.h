#pragma once
// The desktop game's WebSocket connection to the relay (libwebsockets), served on a thread
// of its own so that the game never waits on the network: the game hands over messages to
// send and takes what has arrived, both without blocking. A slow, silent or gone relay can
// only leave the connection closed (an attempt that does not open within ConnectSeconds,
// and a connection whose pings go unanswered for HangUpSeconds, are closed). What arrives is
// bounded before the game sees it: binary messages of at most MaxMessageBytes, a bounded
// number waiting; anything else closes the connection.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "online/Protocol.h"
#include "online/live/RoomLink.h"
#include "platform/host/Nanoseconds.h"

struct lws;
struct lws_context;

namespace online::live {

class RelayConnection {
 public:
  static constexpr unsigned ConnectSeconds = 5;
  static constexpr unsigned HangUpSeconds = 10;
  // Messages arrived and not yet taken, and bytes handed over and not yet written, beyond
  // which the connection is closed.
  static constexpr std::size_t MaxWaitingEvents = 4096;
  static constexpr std::size_t MaxUnsentBytes = 1 << 20;

  struct Event {
    enum class Kind { Opened, Message, Closed } kind;
    Bytes message;  // a Message's bytes
  };

  // address: the relay, with the room in its query. wake: called on the connection's thread
  // whenever there is an event to take; it must be safe to call from any thread.
  RelayConnection(WebAddress address, std::function<void()> wake);
  ~RelayConnection();
  RelayConnection(const RelayConnection&) = delete;
  RelayConnection& operator=(const RelayConnection&) = delete;

  // Before Start: a wss:// relay's certificate is checked by the authorities in this file
  // (PEM) instead of the system's.
  void TrustAuthorities(std::string file) { authoritiesFile_ = std::move(file); }
  // Starts libwebsockets and its thread; false, and why, when it cannot.
  bool Start(std::string& problem);
  // A new connection; the one before, if any, is dropped (its events are never seen).
  void Open();
  // Drops the connection, if any.
  void Drop();
  // A message for the relay: written in turn if the connection is open, else dropped.
  void Send(const Bytes& message);
  // What happened since the last call, in order.
  std::vector<Event> TakeEvents();
  // Writes what was handed over, closes the connection cleanly, and waits for that for at
  // most `timeout` (the last words before the program ends).
  void Finish(platform::host::Nanoseconds timeout);

 private:
  static int Callback(lws* wsi, int reason, void* in, std::size_t length);
  // --- On the connection's thread ---
  void Serve();
  void TakeRequests();
  void Connect();
  void Closed(lws* wsi);
  int Received(lws* wsi, const std::uint8_t* bytes, std::size_t length);
  int Writeable(lws* wsi);
  // With the lock held.
  void Post(Event event);
  void DropLocked();

  WebAddress address_;
  std::string pathAndQuery_;
  std::string hostHeader_;
  std::string authoritiesFile_;
  std::function<void()> wake_;
  lws_context* context_ = nullptr;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t wanted_ = 0;  // the connection asked for (each Open or Drop a new one)
  bool wantOpen_ = false;
  bool finishing_ = false;
  bool stopping_ = false;
  std::uint64_t serving_ = 0;  // the connection the thread serves
  lws* wsi_ = nullptr;         // its libwebsockets connection, while there is one
  bool open_ = false;          // its handshake is done and it is not closed
  std::deque<Bytes> unsent_;
  std::size_t unsentBytes_ = 0;
  bool connecting_ = false;     // lws_client_connect_via_info is under way
  bool attemptFailed_ = false;  // and said it failed
  // Each event with the connection it came from; only the one wanted is taken.
  std::deque<std::pair<std::uint64_t, Event>> events_;
  Bytes partial_;  // a message arriving in pieces
};

}  // namespace online::live
