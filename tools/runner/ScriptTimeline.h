#pragma once
// What the virtual console needs of a script: its input at virtual times, its end and
// its clock. The snapshots stay with the runner.
#include "platform/VirtualConsole.h"
#include "tools/runner/Script.h"

namespace runner {

platform::VirtualTimeline TimelineFor(const Script& script);

}  // namespace runner
