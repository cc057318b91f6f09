/*
 * Turns paletki's command line into a LiveOptions and judges the online options as a whole. The
 * table's rows write straight into the caller's struct while ReadCommandLine goes through the
 * arguments, each row seeing just its own value. Clashes between options are therefore looked for
 * afterwards, by OnlineConflict, once the fields are set. Addresses are kept here as plain text
 * and parsed later, on the way into PlayOnline's room.
 */
#include "programs/LiveOptions.h"

namespace programs {

// The rows keep references into `options`, so it must outlive the returned table.
Program LiveProgram(LiveOptions& options) {
  return {
      .name = "paletki",
      .forms = {"[OPTION]..."},
      .description =
          "Two paddles, one ball: the game on the desktop, in full screen at first\n"
          "(F11 or Alt+Enter for a window). The keys are in paletki(6).\n"
          "Online: --host opens a room and prints its link; a browser that opens it,\n"
          "or paletki --join LINK, plays the other side; --play-anyone plays whoever\n"
          "else waits in the relay's queue.",
      .options =
          {{"--integer-scale", "",
            "the picture at the largest whole factor that fits, not the largest 4:3 area",
            Sets(options.integerScale)},
           {"--record", "FILE", "records the game into FILE as it is played (a script for paletki-script)",
            Stores(options.record.script)},
           {"--replay", "FILE", "plays the recording FILE back in real time (Escape ends it)",
            Stores(options.replay)},
           {"--record-frames", "FILE", "writes the game time and hash of every picture shown into FILE",
            Stores(options.record.frames)},
           {"--record-pictures", "FILE", "writes every picture shown into FILE (for tests)",
            Stores(options.record.pictures)},
           {"--host", "URL",
            "opens a room for online play, its link to the site at URL (http://127.0.0.1:8765/)",
            [&options](std::string_view url) {
              // A flag of its own, because the value may be left out: `--host --relay ADDRESS`
              // gives an empty url, and hostSite alone could not tell that --host was there.
              options.host = true;
              options.hostSite = url;
              return true;
            },
            true},
           {"--play-anyone", "URL",
            "waits in the queue of the site at URL's relay (http://127.0.0.1:8765/) to play anyone",
            [&options](std::string_view url) {
              options.playAnyone = true;
              // The same field as --host's; the two cannot overwrite each other unnoticed, as
              // OnlineConflict refuses the pair.
              options.hostSite = url;
              return true;
            },
            true},
           {"--join", "LINK", "joins the room of a link (http://HOST:PORT/#room=CODE), on the left side",
            Stores(options.join)},
           {"--relay", "URL",
            "the online relay (ws://HOST:PORT/PATH), if it is not at `online` beside the site",
            Stores(options.relay)},
           {"--relay-ca", "FILE",
            "checks a wss:// relay's certificate by the authorities in FILE (PEM), not the system's",
            Stores(options.relayAuthorities)}},
      .operands = {},
  };
}

// Tells the first clash it finds. An empty string stands for an option not given, which works
// because Stores takes no empty text.
const char* OnlineConflict(const LiveOptions& options) {
  if (options.host && !options.join.empty()) return "--host and --join cannot go together";
  if (options.playAnyone && (options.host || !options.join.empty()))
    return "--play-anyone cannot go with --host or --join";
  // Without a room, --relay and --relay-ca are refused rather than ignored. Past this block the
  // game is online.
  if (!options.Online()) {
    if (!options.relay.empty()) return "--relay goes only with --host or --join";
    return options.relayAuthorities.empty() ? nullptr : "--relay-ca goes only with --host or --join";
  }
  // A replay plays alone; the pictures' file would hold only what one machine showed.
  if (!options.replay.empty()) return "--replay cannot go with --host or --join";
  if (!options.record.pictures.empty()) return "--record-pictures cannot go with --host or --join";
  return nullptr;
}

}  // namespace programs
