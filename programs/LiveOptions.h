#pragma once
// What paletki's command line sets: one field here and one row in LiveProgram's table
// (LiveOptions.cpp) for each option.
#include "programs/CommandLine.h"

namespace programs {

struct LiveOptions {
  bool integerScale = false;  // the picture at the largest whole factor, not the largest 4:3 area
};

// paletki's command line; its rows take their values into `options`.
Program LiveProgram(LiveOptions& options);

}  // namespace programs
