/*
 * Walks the bytes once, adding each record's gap to a running time, so the inputs come out in time
 * order and none lies past RunTimeLimit. A lone last byte is ignored.
 */
#include "KeyStreamDecoder.h"

#include "platform/KeyCodes.h"

namespace fuzz {
namespace {

std::uint64_t Gap(unsigned code) {
  if (code < 32) return 1 + code * 10;          // 1 to 311 ms
  if (code < 48) return (code - 31) * 250;      // 250 ms to 4.25 s
  if (code < 60) return (code - 47) * 5000;     // 5 s to 1 min
  return (code - 59) * 5ull * 60ull * 1000ull;  // 5 to 20 min
}

}  // namespace

platform::VirtualTimeline DecodeKeyStream(const std::uint8_t* data, std::size_t size) {
  platform::VirtualTimeline timeline;
  timeline.endTime = RunTimeLimit;
  std::uint64_t time = 0;
  std::size_t i = 0;
  while (i + 1 < size) {
    const unsigned kind = data[i] >> 6;
    time += Gap(data[i] & 0x3Fu);
    const std::uint8_t key = data[i + 1];
    i += 2;
    // A record past the limit ends the decoding: as the first record, gap code 61 lands exactly on
    // 600000 ms and stays, while 62 (900000 ms) does not.
    if (time > RunTimeLimit) break;
    platform::TimedInput input;
    input.time = time;
    switch (kind) {
      case 0:
        input.keys.push_back(platform::Keystroke::Character(key));
        break;
      case 1:
        input.keys.push_back(platform::Keystroke::Extended(key));
        break;
      case 2: {
        // Only a flood takes a third byte; when the data ends before it, the count is 1. A byte of
        // 0xFF gives 1 + 31 = 32.
        const unsigned count = 1 + (i < size ? data[i++] & 31u : 0u);
        input.keys.assign(count, platform::Keystroke::Character(key));
        break;
      }
      default:
        if (key == 0xBB) {
          input.ctrlBreak = true;
        } else {
          input.keys.push_back(
              platform::Keystroke::Extended(key % 2 == 0 ? platform::ScanCodeUp : platform::ScanCodeDown));
        }
    }
    timeline.inputs.push_back(input);
  }
  return timeline;
}

}  // namespace fuzz
