// The web page's picture: the frame buffer as the canvas's RGBA bytes, and the rectangle
// that changed since the last update, so that only that is uploaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/FrameBuffer.h"
#include "platform/Palette.h"
#include "platform/web/PagePicture.h"

namespace {

using platform::FrameBuffer;
using platform::host::PictureRect;
using platform::web::PagePicture;

// The four bytes of a pixel as the canvas reads them: red, green, blue, alpha.
std::array<std::uint8_t, 4> CanvasBytes(const PagePicture& picture, int x, int y) {
  std::array<std::uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), picture.Pixels() + y * platform::ScreenWidth + x, bytes.size());
  return bytes;
}

std::array<std::uint8_t, 4> Opaque(std::uint8_t colour) {
  const platform::Rgb& rgb = platform::DefaultPalette[colour];
  return {rgb.red, rgb.green, rgb.blue, 0xFF};
}

TEST(WebPagePicture, FirstUpdatePaintsEverything) {
  FrameBuffer screen;
  screen.Fill(1);
  screen.Plot(639, 479, 14);
  PagePicture picture;
  EXPECT_EQ(picture.Update(screen), (PictureRect{0, 0, 640, 480}));
  EXPECT_EQ(CanvasBytes(picture, 0, 0), Opaque(1));
  EXPECT_EQ(CanvasBytes(picture, 639, 479), Opaque(14));
}

TEST(WebPagePicture, LaterUpdatesGiveTheRectangleThatChanged) {
  FrameBuffer screen;
  PagePicture picture;
  picture.Update(screen);
  EXPECT_EQ(picture.Update(screen).width, 0) << "nothing changed";

  screen.Plot(100, 50, 9);
  screen.Plot(20, 300, 4);
  EXPECT_EQ(picture.Update(screen), (PictureRect{20, 50, 81, 251}));
  EXPECT_EQ(CanvasBytes(picture, 100, 50), Opaque(9));
  EXPECT_EQ(CanvasBytes(picture, 20, 300), Opaque(4));
  EXPECT_EQ(CanvasBytes(picture, 21, 300), Opaque(0));

  // Drawn again in the same colour: no change to show.
  screen.Plot(100, 50, 9);
  EXPECT_EQ(picture.Update(screen).width, 0);
  // Put out again: shown as black.
  screen.Plot(100, 50, 0);
  EXPECT_EQ(picture.Update(screen), (PictureRect{100, 50, 1, 1}));
  EXPECT_EQ(CanvasBytes(picture, 100, 50), Opaque(0));
}

}  // namespace
