#pragma once
// Watches the X server's screen from outside the game, as a person would see it: whether
// the whole title picture is on the screen now, placed and scaled as the game places it on
// a display of this size (full screen). Used to time a start-up from the spawn of the
// program to the complete picture, whatever the program itself believes.
#include <initializer_list>
#include <memory>

#include "PictureFigures.h"
#include "platform/FrameBuffer.h"

namespace bench {

class ScreenWatch {
 public:
  // Connects to DISPLAY; nullptr when it cannot.
  static std::unique_ptr<ScreenWatch> Open();
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // True when every game pixel of `picture` is on the screen in its palette colour.
  bool Shows(const platform::FrameBuffer& picture);
  // The same for a few of its rows only: a look that costs a small part of a whole one.
  bool ShowsRows(const platform::FrameBuffer& picture, std::initializer_list<int> rows);
  // The whole screen as it is now.
  Screenshot Capture();

 private:
  struct Connection;
  explicit ScreenWatch(std::unique_ptr<Connection> connection);
  // Whether game rows [first, last] of the picture are on the screen.
  bool ShowsBand(const platform::FrameBuffer& picture, int first, int last);
  std::unique_ptr<Connection> connection_;
};

}  // namespace bench
