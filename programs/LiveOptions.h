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
  // Online play (programs/LiveOnline.h): a new room for the site at hostSite (empty: the
  // usual one), or the room of a link, or (playAnyone) a room the relay's queue pairs this
  // player into with anyone, at hostSite's relay; the relay, if not beside the site.
  bool host = false;
  bool playAnyone = false;
  std::string hostSite;
  std::string join;
  std::string relay;
  std::string relayAuthorities;  // a file of the authorities a wss:// relay's certificate is checked by
  bool Online() const { return host || playAnyone || !join.empty(); }
};

// paletki's command line; its rows take their values into `options`.
Program LiveProgram(LiveOptions& options);

// What is wrong with the online options as a whole (an option that does not go with them),
// or nullptr.
const char* OnlineConflict(const LiveOptions& options);

}  // namespace programs
