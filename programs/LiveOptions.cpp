#include "programs/LiveOptions.h"

namespace programs {

Program LiveProgram([[maybe_unused]] LiveOptions& options) {
  return {
      .name = "paletki",
      .forms = {"[OPTION]..."},
      .description =
          "Two paddles, one ball: the game on the desktop, in full screen at first\n"
          "(F11 or Alt+Enter for a window). The keys are in paletki(6).",
      .options = {},
      .operands = {},
  };
}

}  // namespace programs
