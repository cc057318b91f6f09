// Where the live host puts its window out of full screen: the largest whole multiple of
// 640 x 480 that fits the desktop with the window manager's frame around it, the frame
// centred; a window that fits only without its frame drops to the next smaller factor.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/live/WindowPlace.h"

namespace {

using platform::live::CentredWindow;
using platform::live::DesktopArea;
using platform::live::FrameExtents;
using platform::live::WindowPlace;

struct PlaceCase {
  const char* name;
  friend void PrintTo(const PlaceCase& test, std::ostream* out) { *out << test.name; }
  DesktopArea desktop;
  FrameExtents frame;
  WindowPlace place;
};

const PlaceCase PlaceCases[] = {
    {"BareServer", {0, 0, 1280, 1024}, {}, {0, 32, 1280, 960}},
    // Openbox's frame: 1 pixel at the sides, a title bar of 20 and a handle of 5 below.
    {"FrameTooWideForTwice", {0, 0, 1280, 1024}, {1, 1, 20, 5}, {319, 259, 640, 480}},
    {"FrameFitsTwice", {0, 0, 1920, 1200}, {1, 1, 20, 5}, {319, 107, 1280, 960}},
    {"FrameTooTallForTwice", {0, 0, 1920, 980}, {1, 1, 20, 5}, {639, 237, 640, 480}},
    {"PanelAboveAndBeside", {100, 30, 1820, 1170}, {1, 1, 20, 5}, {369, 122, 1280, 960}},
    {"FourK", {0, 0, 3840, 2160}, {4, 4, 30, 4}, {636, 103, 2560, 1920}},
    // Smaller than one picture: still one, its title bar on the desktop.
    {"TinyDesktop", {0, 0, 600, 400}, {1, 1, 20, 5}, {0, 0, 640, 480}},
    {"TinyDesktopBesideAPanel", {48, 0, 600, 400}, {1, 1, 20, 5}, {48, 0, 640, 480}},
};

class LiveWindowPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(LiveWindowPlace, CentresTheFramedWindow) {
  const PlaceCase& c = GetParam();
  const WindowPlace place = CentredWindow(c.desktop, c.frame);
  EXPECT_EQ(place, c.place) << place.frameX << "," << place.frameY << " " << place.width << "x"
                            << place.height;
}

struct ParamName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Desktops, LiveWindowPlace, testing::ValuesIn(PlaceCases), ParamName{});

// Whenever a whole factor fits with the frame, the framed window lies inside the desktop and
// no larger factor would.
TEST(LiveWindowPlace, TheFramedWindowIsWholeAndAsLargeAsFits) {
  const FrameExtents frame{2, 3, 25, 6};
  for (int width = 660; width <= 4000; width += 53) {
    for (int height = 520; height <= 2400; height += 47) {
      const DesktopArea desktop{10, 20, width, height};
      const WindowPlace place = CentredWindow(desktop, frame);
      const int outerWidth = place.width + frame.left + frame.right;
      const int outerHeight = place.height + frame.top + frame.bottom;
      ASSERT_GE(place.frameX, desktop.x) << width << "x" << height;
      ASSERT_GE(place.frameY, desktop.y) << width << "x" << height;
      ASSERT_LE(place.frameX + outerWidth, desktop.x + width) << width << "x" << height;
      ASSERT_LE(place.frameY + outerHeight, desktop.y + height) << width << "x" << height;
      ASSERT_LE(std::abs((place.frameX - desktop.x) - (desktop.x + width - place.frameX - outerWidth)), 1);
      const bool largerFits = outerWidth + 640 <= width && outerHeight + 480 <= height;
      ASSERT_FALSE(largerFits) << width << "x" << height;
    }
  }
}

}  // namespace
