#pragma once
// The complete title screen, as the game draws it on the virtual console: what a start-up
// has to show before it counts as done.
#include "platform/FrameBuffer.h"

namespace bench {

const platform::FrameBuffer& TitlePicture();

}  // namespace bench
