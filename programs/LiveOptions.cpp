#include "programs/LiveOptions.h"

namespace programs {

Program LiveProgram(LiveOptions& options) {
  return {
      .name = "paletki",
      .forms = {"[OPTION]..."},
      .description =
          "Two paddles, one ball: the game on the desktop, in full screen at first\n"
          "(F11 or Alt+Enter for a window). The keys are in paletki(6).",
      .options = {{"--integer-scale", "",
                   "the picture at the largest whole factor that fits, not the largest 4:3 area",
                   Sets(options.integerScale)},
                  {"--record", "FILE",
                   "records the game into FILE as it is played (a script for paletki-script)",
                   Stores(options.record.script)},
                  {"--replay", "FILE", "plays the recording FILE back in real time (Escape ends it)",
                   Stores(options.replay)},
                  {"--record-frames", "FILE",
                   "writes the game time and hash of every picture shown into FILE",
                   Stores(options.record.frames)},
                  {"--record-pictures", "FILE", "writes every picture shown into FILE (for tests)",
                   Stores(options.record.pictures)}},
      .operands = {},
  };
}

}  // namespace programs
