#pragma once
// Tells when the game is plainly just polling the keyboard: several polls in a row that
// found no key, with nothing drawn and no pause in between. The menus do that, and then the
// host may block on its event queue instead of spinning, since nothing can change before
// some input arrives.
#include <cstdint>

namespace platform::host {

class IdlePolling {
 public:
  static constexpr int EmptyPollsBeforeBlocking = 4;

  // One poll that found nothing; screenVersion is the frame buffer's version. True when
  // the host may block until input arrives.
  bool EmptyPoll(std::uint64_t screenVersion) {
    if (screenVersion != version_) {
      version_ = screenVersion;
      count_ = 0;
    }
    if (count_ < EmptyPollsBeforeBlocking) ++count_;
    return count_ >= EmptyPollsBeforeBlocking;
  }

  // The game paused: it is animating, not idling.
  void Reset() { count_ = 0; }

 private:
  std::uint64_t version_ = 0;
  int count_ = 0;
};

}  // namespace platform::host
