/*
 * Blocks the calling thread until the relay pairs this player, while a RelayConnection does the
 * network work on its own thread. The connection's wake function sets a flag under a local mutex;
 * the loop then takes the events, answers Opened with the request to queue and decodes each
 * message. A pairing, an end named by the relay, a closed connection or a signal ends the wait,
 * and a lost connection is not opened again here.
 */
#include "online/live/QueuePlace.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "online/QueueNotices.h"
#include "online/live/RelayConnection.h"
#include "platform/posix/Signals.h"

namespace online::live {
namespace {

constexpr platform::host::Nanoseconds LastWordsTime = 1'000'000'000;
// How often the wait is told on stderr.
constexpr int TellEverySeconds = 10;

}  // namespace

std::optional<Pairing> WaitForPairing(WebAddress relay, const std::string& authorities, std::string& problem) {
  relay.query = "room=queue";
  std::mutex mutex;
  std::condition_variable woken;
  bool arrived = false;
  // The mutex, condition and flag are declared before the connection, so they outlive its thread,
  // which its destructor joins.
  RelayConnection connection(relay, [&] {
    const std::lock_guard lock(mutex);
    arrived = true;
    woken.notify_one();
  });
  if (!authorities.empty()) connection.TrustAuthorities(authorities);
  if (!connection.Start(problem)) return std::nullopt;
  connection.Open();
  const auto since = std::chrono::steady_clock::now();
  int told = -1;
  for (;;) {
    {
      std::unique_lock lock(mutex);
      // The one-second limit lets signals and the notice be looked at while nothing arrives. The
      // lock is released before TakeEvents: wake takes it while holding the connection's own
      // mutex, so the opposite order could deadlock.
      woken.wait_for(lock, std::chrono::seconds(1), [&] { return arrived; });
      arrived = false;
    }
    if (platform::posix::TakeInterrupt() || platform::posix::TakeTermination() || platform::posix::TakeQuit()) {
      // Before the connection is open, Send drops this and Finish returns at once.
      connection.Send(EncodeCancel());
      connection.Finish(LastWordsTime);
      problem.clear();
      std::fprintf(stderr, "paletki: the place in the queue given up\n");
      return std::nullopt;
    }
    for (RelayConnection::Event& event : connection.TakeEvents()) {
      if (event.kind == RelayConnection::Event::Kind::Opened) {
        connection.Send(EncodeQueue());
        continue;
      }
      if (event.kind == RelayConnection::Event::Kind::Closed) {
        problem = QueueEndNotice(std::nullopt) + " (the relay's queue at " + AddressText(relay, true) +
                  " could not be reached, or closed)";
        return std::nullopt;
      }
      const std::optional<QueueAnswer> answer = DecodeQueueAnswer(event.message);
      if (!answer) {
        problem = "the relay's queue sent what it may not";
        return std::nullopt;
      }
      if (answer->kind == QueueAnswer::Kind::Ended) {
        problem = QueueEndNotice(answer->reason);
        return std::nullopt;
      }
      if (answer->kind == QueueAnswer::Kind::Paired) {
        connection.Finish(LastWordsTime);
        return Pairing{answer->code, answer->creator};
      }
    }
    const auto seconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since).count());
    // With told at -1, second 0 prints (0 / 10 = 0), seconds 1 to 9 do not, and second 10 prints
    // again.
    if (seconds / TellEverySeconds != told) {
      told = seconds / TellEverySeconds;
      std::fprintf(stderr, "paletki: %s (Ctrl+C gives the place up)\n", QueueWaitNotice(seconds).c_str());
    }
  }
}

}  // namespace online::live
