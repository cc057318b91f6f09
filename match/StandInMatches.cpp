// Stand-ins until the matches land: they clear the screen and hand MenuKey back as 90.
#include "match/ComputerMatch.h"
#include "match/TwoPlayerMatch.h"
#include "platform/Graph.h"
#include "shell/MenuState.h"

void PlayTwoPlayerMatch() {
  platform::ClearDevice();
  Menu.MenuKey = 90;
}

void PlayComputerMatch() {
  platform::ClearDevice();
  Menu.MenuKey = 90;
}

void StepComputerPaddle() {}
