#pragma once
// The pictures a host showed, kept for tests that may want to look at them afterwards (a
// replay that differs keeps both pictures): each picture as the spans of its rows that
// changed since the picture before it, so that a match of a minute takes a few megabytes.
//
// The log: "paletki pictures 1\n", then for each picture 'P', the number of spans (4 bytes),
// and for each span its row, first column and length (2 bytes each) and its pixels; the
// numbers little-endian.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FrameBuffer.h"

namespace platform::recording {

class PictureLogWriter {
 public:
  // What to append to the log for `screen` (the first time with the log's header).
  std::string Add(const FrameBuffer& screen);

 private:
  FrameBuffer::Pixels last_{};
  bool started_ = false;
};

// Picture number `index` (from 0) of a log; nothing when the log is not one or is shorter.
std::optional<FrameBuffer::Pixels> PictureFromLog(std::string_view log, std::size_t index);

}  // namespace platform::recording
