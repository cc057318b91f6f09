#pragma once
// What paletki's command line sets: one field here and one row in LiveProgram's table
// (LiveOptions.cpp) for each option.
#include "programs/CommandLine.h"

namespace programs {

struct LiveOptions {};

// paletki's command line; its rows take their values into `options`.
Program LiveProgram(LiveOptions& options);

}  // namespace programs
