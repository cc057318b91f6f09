// Where a host puts the 640 x 480 picture: whole factors, centred on black, 4:3 kept
// on outputs smaller than the picture; and the window's first size.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/host/PictureLayout.h"

namespace {

using platform::host::FitPicture;
using platform::host::PictureRect;
using platform::host::WindowScale;

struct FitCase {
  int outputWidth;
  int outputHeight;
  PictureRect expected;
  std::string Name() const { return std::to_string(outputWidth) + "x" + std::to_string(outputHeight); }
  friend void PrintTo(const FitCase& test, std::ostream* out) { *out << test.Name(); }
};

class PictureLayoutFit : public testing::TestWithParam<FitCase> {};

TEST_P(PictureLayoutFit, PlacesThePicture) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitPicture(c.outputWidth, c.outputHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PictureLayoutFit,
    testing::Values(FitCase{640, 480, {0, 0, 640, 480}}, FitCase{1280, 960, {0, 0, 1280, 960}},
                    FitCase{1280, 1024, {0, 32, 1280, 960}},
                    FitCase{1920, 1080, {320, 60, 1280, 960}},  // 2.25 rounds down to 2
                    FitCase{2560, 1440, {320, 0, 1920, 1440}}, FitCase{3840, 2160, {640, 120, 2560, 1920}},
                    FitCase{1279, 959, {319, 239, 640, 480}}, FitCase{800, 600, {80, 60, 640, 480}},
                    FitCase{320, 240, {0, 0, 320, 240}},  // smaller: 4:3 kept
                    FitCase{400, 240, {40, 0, 320, 240}}, FitCase{320, 400, {0, 80, 320, 240}},
                    FitCase{0, 0, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<FitCase>& output) { return output.param.Name(); });

TEST(PictureLayout, EveryFittedPictureIsFourByThreeAndInside) {
  for (int width = 100; width <= 4000; width += 37) {
    for (int height = 100; height <= 3000; height += 41) {
      const PictureRect place = FitPicture(width, height);
      SCOPED_TRACE(testing::Message() << width << " x " << height);
      EXPECT_LE(place.x + place.width, width);
      EXPECT_LE(place.y + place.height, height);
      EXPECT_GE(place.x, 0);
      EXPECT_GE(place.y, 0);
      // Centred: the two bars differ by at most one pixel.
      EXPECT_LE(width - place.width - 2 * place.x, 1);
      EXPECT_LE(height - place.height - 2 * place.y, 1);
      if (width >= 640 && height >= 480) {
        EXPECT_EQ(place.width % 640, 0);
        EXPECT_EQ(place.width / 640, place.height / 480);
        EXPECT_EQ(place.height % 480, 0);
      } else {
        // 4:3, short of it only by the rounding to whole pixels, and touching two edges.
        EXPECT_GE(place.width * 3 - place.height * 4, 0);
        EXPECT_LT(place.width * 3 - place.height * 4, 4);
        EXPECT_TRUE(place.width == width || place.height >= height - 1);
      }
    }
  }
}

TEST(PictureLayout, WindowIsTheLargestWholeMultipleThatFits) {
  EXPECT_EQ(WindowScale(1280, 1024), 2);
  EXPECT_EQ(WindowScale(1920, 1050), 2);
  EXPECT_EQ(WindowScale(2560, 1400), 2);
  EXPECT_EQ(WindowScale(3840, 2100), 4);
  EXPECT_EQ(WindowScale(1920, 1440), 3);
  EXPECT_EQ(WindowScale(800, 600), 1);
  EXPECT_EQ(WindowScale(320, 240), 1);  // at least 1
}

}  // namespace
