#pragma once
// Where a host draws notices of its own (lines of text in NoticeLetters) and the pixels of
// their letters there, for an output with the picture at its place: over the whole output
// while there is no picture yet; else only in the black bands beside or below the picture
// (never over it), or, where the output has no band wide enough and the game stands still,
// over the picture's top border, the rows above the court. Each line is wrapped at its
// words, the letters scaled up by the largest whole factor at which all of it fits, and
// centred.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/PictureLayout.h"

namespace platform::host {

struct NoticeLine {
  std::string text;     // UTF-8
  std::uint8_t colour;  // of the palette
  friend bool operator==(const NoticeLine&, const NoticeLine&) = default;
};

enum class NoticeArea {
  Cover,          // the whole output: the game has drawn nothing yet
  Bands,          // the black bands beside or below the picture, if the output has them
  BandsOrBorder,  // the bands, or else over the picture's top border (the game waits)
};

struct Notice {
  std::vector<NoticeLine> lines;  // none: nothing is drawn
  NoticeArea area = NoticeArea::Bands;
  friend bool operator==(const Notice&, const Notice&) = default;
};

struct NoticeInk {
  PictureRect rect;
  std::uint8_t colour;
};

struct NoticePainting {
  std::vector<PictureRect> backgrounds;  // blackened before the ink
  std::vector<NoticeInk> ink;
  bool overPicture = false;  // some of it covers the picture's place
  int scale = 0;             // of the letters; 0 when nothing is drawn
};

// The game rows above the court, where a waiting game's notice may stand over the picture.
inline constexpr int BorderRows = 30;
// The smallest factor of the letters in a band: smaller, the notice goes over the border.
inline constexpr int SmallestBandScale = 2;

NoticePainting LayOutNotice(const Notice& notice, int outputWidth, int outputHeight, const PictureRect& picture);

}  // namespace platform::host
