/*
 * Plays one seeded random run with a log attached that shares the output stream, so the script is
 * written in order: header, logged input, end.
 */
#include "bench/state/RandomPlayScript.h"

#include "tools/randomplay/InputLog.h"
#include "tools/randomplay/RandomPlay.h"

namespace state_bench {

bool WriteRandomPlayScript(std::uint64_t seed, std::uint64_t minutes, std::ostream& out, std::ostream& err) {
  out << "# random play, seed " << seed << ", " << minutes
      << " virtual minutes (paletki-state-bench --random-play)\n";
  randomplay::ScriptLinesLog log(out, randomplay::ClockAtStartForSeed(seed));
  randomplay::RunOptions options;
  options.seed = seed;
  // In virtual milliseconds: 10 minutes give 600'000.
  options.timeLimit = minutes * 60'000;
  options.mayEndProgram = false;
  options.log = &log;
  const randomplay::RunReport report = randomplay::PlayOneRun(options);
  // The header is already in `out` here, so after false the caller holds a script without its end.
  if (report.violation) {
    err << "paletki-state-bench: random play of seed " << seed << " broke an invariant at "
        << report.violation->time << " ms: " << report.violation->message << "\n";
    return false;
  }
  randomplay::WriteScriptEnd(out, report.virtualTime, "");
  return true;
}

}  // namespace state_bench
