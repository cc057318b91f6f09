// paletki-script SCRIPT: the game, headless, on a virtual clock, driven by a script.
#include <iostream>
#include <string>
#include <vector>

#include "tools/runner/CommandLine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return runner::RunCommandLine(arguments, std::cout, std::cerr);
}
