// paletki built without libwebsockets: the online options are there, and say what is missing.
#include <cstdio>

#include "programs/LiveOnline.h"

namespace programs {

int PlayOnline(const LiveOptions&, LiveRecording*) {
  std::fprintf(stderr,
               "paletki: this paletki was built without online play: libwebsockets was missing "
               "(tools/install-deps.sh installs libwebsockets-dev; then build again)\n");
  return UsageExitCode;
}

}  // namespace programs
