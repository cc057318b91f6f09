// Where a host puts the 640 x 480 picture: the largest 4:3 area by default, the largest whole
// factor as a choice, centred on black; the whole factor a sharp scaling starts from; and
// the window's first size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/host/PictureLayout.h"

namespace platform::host {
void PrintTo(const PictureRect& rect, std::ostream* out) {
  *out << rect.width << " x " << rect.height << " at " << rect.x << ", " << rect.y;
}
}  // namespace platform::host

namespace {

using platform::host::FitPicture;
using platform::host::IsWholeMultiple;
using platform::host::PictureRect;
using platform::host::PrescaleFactor;
using platform::host::Scaling;
using platform::host::WindowScale;

struct FitCase {
  int outputWidth;
  int outputHeight;
  PictureRect fill;
  PictureRect wholeFactor;
  std::string Name() const { return std::to_string(outputWidth) + "x" + std::to_string(outputHeight); }
  friend void PrintTo(const FitCase& test, std::ostream* out) { *out << test.Name(); }
};

class PictureLayoutFit : public testing::TestWithParam<FitCase> {};

TEST_P(PictureLayoutFit, PlacesThePicture) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitPicture(c.outputWidth, c.outputHeight, Scaling::Fill), c.fill);
  EXPECT_EQ(FitPicture(c.outputWidth, c.outputHeight, Scaling::WholeFactor), c.wholeFactor);
}

// The screens of laptops, desktops and phones (in device pixels), and a few odd sizes.
INSTANTIATE_TEST_SUITE_P(
    Outputs, PictureLayoutFit,
    testing::Values(FitCase{640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
                    FitCase{1280, 1024, {0, 32, 1280, 960}, {0, 32, 1280, 960}},
                    FitCase{1366, 768, {171, 0, 1024, 768}, {363, 144, 640, 480}},
                    FitCase{1280, 800, {106, 0, 1067, 800}, {320, 160, 640, 480}},  // 1066.67 wide
                    FitCase{1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},
                    FitCase{2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},
                    FitCase{3840, 2160, {480, 0, 2880, 2160}, {640, 120, 2560, 1920}},
                    FitCase{1170, 2532, {0, 827, 1170, 878}, {265, 1026, 640, 480}},  // 877.5 high
                    FitCase{2532, 1170, {486, 0, 1560, 1170}, {626, 105, 1280, 960}},
                    FitCase{1640, 2360, {0, 565, 1640, 1230}, {180, 700, 1280, 960}},
                    FitCase{1279, 959, {0, 0, 1279, 959}, {319, 239, 640, 480}},  // 959.25: the height limits
                    FitCase{320, 240, {0, 0, 320, 240}, {0, 0, 320, 240}},        // smaller: 4:3 either way
                    FitCase{400, 240, {40, 0, 320, 240}, {40, 0, 320, 240}},
                    FitCase{320, 400, {0, 80, 320, 240}, {0, 80, 320, 240}},
                    FitCase{0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<FitCase>& output) { return output.param.Name(); });

TEST(PictureLayout, EveryFittedPictureIsFourByThreeCentredAndInside) {
  for (int width = 100; width <= 4000; width += 37) {
    for (int height = 100; height <= 3000; height += 41) {
      for (const Scaling scaling : {Scaling::Fill, Scaling::WholeFactor}) {
        const PictureRect place = FitPicture(width, height, scaling);
        SCOPED_TRACE(testing::Message()
                     << width << " x " << height << (scaling == Scaling::Fill ? " fill" : " whole"));
        EXPECT_GE(place.x, 0);
        EXPECT_GE(place.y, 0);
        EXPECT_LE(place.x + place.width, width);
        EXPECT_LE(place.y + place.height, height);
        // Centred: the two bars differ by at most one pixel.
        EXPECT_LE(width - place.width - 2 * place.x, 1);
        EXPECT_LE(height - place.height - 2 * place.y, 1);
        // 4:3 to within half a pixel of the side that does not limit it.
        EXPECT_LE(std::abs(2 * (place.width * 3 - place.height * 4)), 4 * 2)
            << place.width << " x " << place.height;
        const bool wholeFits = width >= 640 && height >= 480;
        if (scaling == Scaling::WholeFactor && wholeFits) {
          EXPECT_TRUE(IsWholeMultiple(place));
          // The next factor would not fit.
          const int factor = place.width / 640;
          EXPECT_TRUE(640 * (factor + 1) > width || 480 * (factor + 1) > height);
        } else {
          // The whole of the limiting side.
          EXPECT_TRUE(place.width == width || place.height == height);
        }
      }
    }
  }
}

TEST(PictureLayout, WholeMultiples) {
  EXPECT_TRUE(IsWholeMultiple({0, 0, 640, 480}));
  EXPECT_TRUE(IsWholeMultiple({7, 9, 1920, 1440}));
  EXPECT_FALSE(IsWholeMultiple({0, 0, 1440, 1080}));
  EXPECT_FALSE(IsWholeMultiple({0, 0, 1280, 1440}));  // not the same factor both ways
  EXPECT_FALSE(IsWholeMultiple({0, 0, 320, 240}));
  EXPECT_FALSE(IsWholeMultiple({0, 0, 0, 0}));
}

TEST(PictureLayout, TheScalingUpReachesThePlaceAndNoFurther) {
  EXPECT_EQ(PrescaleFactor(640, 640), 1);
  EXPECT_EQ(PrescaleFactor(640, 641), 2);
  EXPECT_EQ(PrescaleFactor(640, 1024), 2);
  EXPECT_EQ(PrescaleFactor(640, 1280), 2);
  EXPECT_EQ(PrescaleFactor(480, 1080), 3);
  EXPECT_EQ(PrescaleFactor(480, 2160), 5);
  EXPECT_EQ(PrescaleFactor(640, 320), 1);  // at least 1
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
