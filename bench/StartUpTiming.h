#pragma once
// Start-up from outside the game: from before the program is spawned to the first look at
// the X server's screen that finds the whole title picture there. And the window manager
// the start-up figures are taken under a second time.
#include <sys/types.h>
#include <optional>
#include <string>

namespace bench {

// One start-up of the program at this path, in milliseconds; nothing when the picture did
// not come within 10 s.
std::optional<double> StartUpSeenFromOutside(const std::string& program);

// Runs openbox on DISPLAY until the object is destroyed; Running() is false when it could
// not be started (or did not announce itself within 10 s).
class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool Running() const { return running_; }

 private:
  pid_t process_ = 0;
  bool running_ = false;
};

}  // namespace bench
