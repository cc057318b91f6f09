#pragma once
// What paletki's command line sets: one field here and one row in LiveProgram's table
// (LiveOptions.cpp) for each option.
#include <string>

#include "programs/CommandLine.h"

namespace programs {

// The files the game writes while it is played (programs/LiveRecording.h).
struct LiveRecordingFiles {
  std::string script;    // --record
  std::string frames;    // --record-frames
  std::string pictures;  // --record-pictures
  bool Any() const { return !script.empty() || !frames.empty() || !pictures.empty(); }
};

struct LiveOptions {
  bool integerScale = false;  // the picture at the largest whole factor, not the largest 4:3 area
  LiveRecordingFiles record;  // where the game's recording goes, if anywhere
  std::string replay;         // a recording to play back instead of the keys
};

// paletki's command line; its rows take their values into `options`.
Program LiveProgram(LiveOptions& options);

}  // namespace programs
