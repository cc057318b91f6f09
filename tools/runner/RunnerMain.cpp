// paletki-script SCRIPT: the game, headless, on a virtual clock, driven by a script.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/runner/CommandLine.h"

int main(int argc, char** argv) {
  // A reader that closed its end of stdout must not turn the game's exit code into the
  // signal's: the output is lost, the exit code stays.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return runner::RunCommandLine(arguments, std::cout, std::cerr);
}
