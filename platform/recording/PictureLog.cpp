/*
 * Turns successive screens into a compact byte log and rebuilds a chosen one from it. The writer
 * compares each screen with the previous one and emits, per changed row, one span of pixels; the
 * reader replays these records in order. So the pieces must be joined in the order they were
 * returned.
 */
#include "platform/recording/PictureLog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ChangedSpan.h"

namespace platform::recording {
namespace {

constexpr std::string_view Header = "paletki pictures 1\n";

// Lowest byte first, whatever the host's byte order: 0x0102 in two bytes becomes 02 01.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// On too little input `in` stays unshortened.
std::optional<std::uint32_t> Take(std::string_view& in, int bytes) {
  if (in.size() < static_cast<std::size_t>(bytes)) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[static_cast<std::size_t>(i)]))
             << (8 * i);
  in.remove_prefix(static_cast<std::size_t>(bytes));
  return value;
}

}  // namespace

std::string PictureLogWriter::Add(const FrameBuffer& screen) {
  std::string out;
  if (!started_) out = Header;
  started_ = true;
  const FrameBuffer::Pixels& now = screen.Data();
  std::string spans;
  std::uint32_t count = 0;
  for (int row = 0; row < ScreenHeight; ++row) {
    const std::size_t start = static_cast<std::size_t>(row) * ScreenWidth;
    const auto span = ChangedSpan(now.data() + start, last_.data() + start);
    if (!span) continue;
    // `right` is inclusive: a span from 5 to 7 holds 3 pixels, a byte each.
    const auto length = static_cast<std::uint32_t>(span->right - span->left + 1);
    Put(spans, static_cast<std::uint32_t>(row), 2);
    Put(spans, static_cast<std::uint32_t>(span->left), 2);
    Put(spans, length, 2);
    spans.append(reinterpret_cast<const char*>(now.data() + start + static_cast<std::size_t>(span->left)),
                 length);
    ++count;
  }
  // The count precedes the spans, hence their separate buffer. An unchanged screen still yields a
  // record with count 0, which keeps indexes in step with calls.
  out.push_back('P');
  Put(out, count, 4);
  out += spans;
  last_ = now;
  return out;
}

// `index` counts from 0: index 2 replays three records over an all-zero picture.
std::optional<FrameBuffer::Pixels> PictureFromLog(std::string_view log, std::size_t index) {
  if (log.substr(0, Header.size()) != Header) return std::nullopt;
  log.remove_prefix(Header.size());
  FrameBuffer::Pixels pixels{};
  for (std::size_t picture = 0; picture <= index; ++picture) {
    if (log.empty() || log.front() != 'P') return std::nullopt;
    log.remove_prefix(1);
    const auto count = Take(log, 4);
    if (!count) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
      const auto row = Take(log, 2);
      const auto left = Take(log, 2);
      const auto length = Take(log, 2);
      // Checked before the copy, so a damaged log can't write outside its row or read past the
      // end.
      if (!row || !left || !length || *row >= ScreenHeight || *left + *length > ScreenWidth ||
          log.size() < *length)
        return std::nullopt;
      std::memcpy(pixels.data() + *row * ScreenWidth + *left, log.data(), *length);
      log.remove_prefix(*length);
    }
  }
  return pixels;
}

}  // namespace platform::recording
