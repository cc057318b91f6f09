/*
 * Reads pixels back from the X server and compares them with a game picture. Open connects and
 * notes the screen's size, which places the picture in every later look. Shows and ShowsRows both
 * end in ShowsBand, which fetches one band of the screen and tests one pixel for each game pixel;
 * Capture instead copies the whole screen as 8-bit RGB. Both decode pixels through Channel, built
 * from the fetched image's own colour masks.
 */
#include "ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "platform/Palette.h"
#include "platform/host/PictureLayout.h"

namespace bench {

// The size is read once, in Open, so a later change of the screen's resolution is not noticed.
struct ScreenWatch::Connection {
  Display* display = nullptr;
  int width = 0;
  int height = 0;
};

std::unique_ptr<ScreenWatch> ScreenWatch::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  connection->width = DisplayWidth(display, DefaultScreen(display));
  connection->height = DisplayHeight(display, DefaultScreen(display));
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<ScreenWatch>(new ScreenWatch(std::move(connection)));
}

ScreenWatch::ScreenWatch(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

// Defined here because the header only declares Connection, and deleting it through the unique_ptr
// needs the complete type.
ScreenWatch::~ScreenWatch() {
  XCloseDisplay(connection_->display);
}

namespace {

// Where a channel lies in the screen's pixels, to bring it to 8 bits (a screen may hold
// more or fewer).
struct Channel {
  int shift = 0;
  int bits = 0;
  unsigned long mask = 0;  // after the shift

  // A mask of 0xF800 gives shift 11, mask 31 and bits 5.
  explicit Channel(unsigned long inPixel) {
    while (inPixel && !(inPixel & 1)) {
      inPixel >>= 1;
      ++shift;
    }
    mask = inPixel;
    for (unsigned long m = inPixel; m & 1; m >>= 1)
      ++bits;
  }
  int Of(unsigned long pixel) const {
    const unsigned long value = (pixel >> shift) & mask;
    // Wider channels lose their low bits (10 bits: 1023 >> 2 = 255); narrower ones are stretched
    // so that full stays full (5 bits: 31 gives 255, 16 gives 131).
    return bits >= 8 ? static_cast<int>(value >> (bits - 8)) : static_cast<int>(value * 255 / mask);
  }
};

// Within a few levels: a 16-bit screen holds 5 or 6 bits a channel.
bool Near(int got, int wanted) {
  return got >= wanted - 8 && got <= wanted + 8;
}

}  // namespace

Screenshot ScreenWatch::Capture() {
  Display* display = connection_->display;
  Screenshot shot;
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(connection_->width),
                static_cast<unsigned>(connection_->height), AllPlanes, ZPixmap);
  // A failed read gives back the screenshot as default-constructed, with no pixels added.
  if (!image) return shot;
  const Channel red(image->red_mask);
  const Channel green(image->green_mask);
  const Channel blue(image->blue_mask);
  shot.width = connection_->width;
  shot.height = connection_->height;
  shot.rgb.reserve(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      shot.rgb.push_back(static_cast<std::uint8_t>(red.Of(pixel)));
      shot.rgb.push_back(static_cast<std::uint8_t>(green.Of(pixel)));
      shot.rgb.push_back(static_cast<std::uint8_t>(blue.Of(pixel)));
    }
  }
  XDestroyImage(image);
  return shot;
}

bool ScreenWatch::Shows(const platform::FrameBuffer& picture) {
  return ShowsBand(picture, 0, platform::ScreenHeight - 1);
}

// Each row is a separate request, so the rows may show different moments. Stops at the first row
// that does not match; an empty list counts as shown.
bool ScreenWatch::ShowsRows(const platform::FrameBuffer& picture, std::initializer_list<int> rows) {
  for (const int row : rows) {
    if (!ShowsBand(picture, row, row)) return false;
  }
  return true;
}

// The band comes in a single request, from the sampled line of the first row to that of the last,
// so a narrow band moves little data.
bool ScreenWatch::ShowsBand(const platform::FrameBuffer& picture, int first, int last) {
  Display* display = connection_->display;
  const platform::host::PictureRect place =
      platform::host::FitPicture(connection_->width, connection_->height, platform::host::Scaling::Fill);
  // One screen pixel of each game pixel: the middle of its square.
  const auto screenX = [&place](int x) { return (2 * x + 1) * place.width / (2 * platform::ScreenWidth); };
  const auto screenY = [&place](int y) { return (2 * y + 1) * place.height / (2 * platform::ScreenHeight); };
  const int top = screenY(first);
  const int height = screenY(last) - top + 1;
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), place.x, place.y + top,
                static_cast<unsigned>(place.width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  const Channel red(image->red_mask);
  const Channel green(image->green_mask);
  const Channel blue(image->blue_mask);
  bool shows = true;
  for (int y = first; y <= last && shows; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      // The image starts at the band's top line, so that offset comes off the row.
      const unsigned long pixel = XGetPixel(image, screenX(x), screenY(y) - top);
      const platform::Rgb& want = platform::DefaultPalette[picture.At(x, y)];
      if (!Near(red.Of(pixel), want.red) || !Near(green.Of(pixel), want.green) ||
          !Near(blue.Of(pixel), want.blue)) {
        // The break leaves only the inner loop; the flag ends the outer one, and the image is
        // still freed below.
        shows = false;
        break;
      }
    }
  }
  XDestroyImage(image);
  return shows;
}

}  // namespace bench
