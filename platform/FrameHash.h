#pragma once
// A 64-bit hash of the picture, the frame buffer's 640 x 480 palette indices, the same on
// every host: pictures shown live are compared by it with a replay's.
#include <cstdint>

#include "FrameBuffer.h"

namespace platform {

std::uint64_t HashFrame(const FrameBuffer& frame);

}  // namespace platform
