#pragma once
// `paletki --host [URL]` and `paletki --join LINK`: the game in a room of the online relay,
// against a browser page or another desktop (online/live/). Where the build had no
// libwebsockets, it says so and exits with 2 (LiveOnlineMissing.cpp).
#include "programs/LiveOptions.h"
#include "programs/LiveRecording.h"

namespace programs {

// Reads the room's addresses (outside text: a wrong one is refused, exit code 2), opens
// the window and the room, waits for the start, and plays; returns only on a problem
// before the game starts, with the exit code.
int PlayOnline(const LiveOptions& options, LiveRecording* recording);

}  // namespace programs
