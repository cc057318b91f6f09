#pragma once
// The page's side of recordings: the running game's timeline kept as a script for the page
// to save (`paletki_recording`), the hash of every picture painted and the picture handed to
// the page when it asks (its tests), and a recording the page was given played back
// instead of the keys.
#include "platform/web/WebConsole.h"

namespace programs {

// Keeps what `console` takes in, and when the page asks, what it paints.
void KeepWebRecording(platform::web::WebConsole& console);

// A recording the page was given is played back on `console`; false (the page was told
// why) when it is not a script the runner would play. True also when there is none.
bool StartWebReplay(platform::web::WebConsole& console);

}  // namespace programs
