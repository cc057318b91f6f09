/*
 * Copies a script's starting clock, end time and inputs, in their order, into a new timeline for
 * the virtual console, leaving the script unchanged.
 */
#include "tools/runner/ScriptTimeline.h"

namespace runner {

platform::VirtualTimeline TimelineFor(const Script& script) {
  platform::VirtualTimeline timeline;
  timeline.clockAtStart = script.clockAtStart;
  timeline.endTime = script.endTime;
  timeline.inputs.reserve(script.inputs.size());
  for (const ScriptInput& input : script.inputs) {
    timeline.inputs.push_back(platform::TimedInput{input.time, input.ctrlBreak, input.keys});
  }
  return timeline;
}

}  // namespace runner
