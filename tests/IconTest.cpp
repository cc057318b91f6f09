// The game's icon: the corner of the court with a paddle and the ball as the game draws
// them, scaled to the icon theme's sizes: whole multiples pixel-exact, smaller sizes
// faithful in colour, and the files the build wrote of the sizes they name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Palette.h"
#include "platform/Surface.h"
#include "tools/icon/CourtIcon.h"
#include "tools/runner/PngSnapshot.h"

namespace {

using icon::SceneLeft;
using icon::SceneSize;
using icon::SceneTop;

using platform::Black;
using platform::Blue;
using platform::LightBlue;
using platform::Magenta;
using platform::White;

class IconTest : public testing::Test {
 protected:
  IconTest() { icon::DrawIconScene(surface); }
  const platform::FrameBuffer& Screen() const { return surface.Frame(); }
  platform::Surface surface;
};

TEST_F(IconTest, TheSceneIsTheCourtsCornerWithAPaddleAndTheBall) {
  const platform::FrameBuffer& screen = Screen();
  // The band, the court's inner double outline, the field.
  EXPECT_EQ(screen.At(55, 45), Blue);
  EXPECT_EQ(screen.At(110, 50), Blue);
  EXPECT_EQ(screen.At(63, 80), White);
  EXPECT_EQ(screen.At(64, 80), White);
  EXPECT_EQ(screen.At(100, 53), White);
  EXPECT_EQ(screen.At(110, 100), Black);
  // The left paddle at its top stop: columns 66 to 73 from row 55 down.
  for (int y = 55; y < SceneTop + SceneSize; ++y) {
    for (int x = 66; x <= 73; ++x)
      ASSERT_EQ(screen.At(x, y), Magenta) << x << ", " << y;
    ASSERT_EQ(screen.At(65, y), Black) << y;
    ASSERT_EQ(screen.At(74, y), Black) << y;
  }
  // The ball: rings of radius 1 to 5 about (95, 80), clear of the paddle.
  for (const auto& [x, y] : {std::pair{100, 80}, {90, 80}, {95, 75}, {95, 85}, {98, 80}})
    EXPECT_EQ(screen.At(x, y), LightBlue) << x << ", " << y;
  EXPECT_EQ(screen.At(101, 80), Black);
}

TEST_F(IconTest, WholeMultiplesShowEveryGamePixelAsASharpSquare) {
  for (const int size : {64, 128, 256}) {
    const icon::RgbImage image = icon::ScaleScene(Screen(), size);
    ASSERT_EQ(image.size, size);
    const int factor = size / SceneSize;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const platform::Rgb& want =
            platform::DefaultPalette[Screen().At(SceneLeft + x / factor, SceneTop + y / factor)];
        const std::uint8_t* got = image.At(x, y);
        ASSERT_TRUE(got[0] == want.red && got[1] == want.green && got[2] == want.blue)
            << "size " << size << " at " << x << ", " << y;
      }
    }
  }
}

// The maskable web icon: the icon's scene in its middle half, as sharp (its corners within
// the circle of 80 % that a launcher's shape keeps).
TEST_F(IconTest, TheMaskableIconHoldsTheSceneInItsMiddle) {
  const icon::RgbImage maskable = icon::ScaleScene(Screen(), 512, icon::MaskableScene);
  const icon::RgbImage scene = icon::ScaleScene(Screen(), 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const std::uint8_t* got = maskable.At(128 + x, 128 + y);
      const std::uint8_t* want = scene.At(x, y);
      ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) << x << ", " << y;
    }
  }
}

// Smaller sizes average the pixels they cover: the picture's mean colour stays, and the
// paddle and the ball are still there at 16 x 16.
TEST_F(IconTest, SmallerSizesKeepTheColoursAndTheObjects) {
  double sceneMean[3] = {0, 0, 0};
  for (int y = 0; y < SceneSize; ++y) {
    for (int x = 0; x < SceneSize; ++x) {
      const platform::Rgb& colour = platform::DefaultPalette[Screen().At(SceneLeft + x, SceneTop + y)];
      sceneMean[0] += colour.red / double(SceneSize * SceneSize);
      sceneMean[1] += colour.green / double(SceneSize * SceneSize);
      sceneMean[2] += colour.blue / double(SceneSize * SceneSize);
    }
  }
  for (const int size : icon::IconSizes) {
    const icon::RgbImage image = icon::ScaleScene(Screen(), size);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size * size * 3));
    for (int channel = 0; channel < 3; ++channel) {
      double mean = 0;
      for (int i = channel; i < size * size * 3; i += 3)
        mean += image.pixels[static_cast<std::size_t>(i)] / double(size * size);
      EXPECT_NEAR(mean, sceneMean[channel], 1.0) << "size " << size << ", channel " << channel;
    }
  }
  const icon::RgbImage smallest = icon::ScaleScene(Screen(), 16);
  bool paddle = false;
  bool ball = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t* p = smallest.At(x, y);
      paddle = paddle || (p[0] >= 0x90 && p[1] < 0x20 && p[2] >= 0x90);         // near magenta
      ball = ball || (p[0] >= 0x20 && p[1] >= 0x20 && p[2] >= 0x80 && x >= 8);  // light blue in the field
    }
  }
  EXPECT_TRUE(paddle);
  EXPECT_TRUE(ball);
}

TEST(IconFiles, TheBuildWroteEverySizeItNames) {
  const std::filesystem::path icons = std::filesystem::path(PALETKI_BUILD_DIR) / "icons" / "hicolor";
  for (const int size : icon::IconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const auto picture = runner::ReadPngPicture(icons / name / "apps" / "paletki.png");
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width, size);
    EXPECT_EQ(picture->height, size);
  }
}

}  // namespace
