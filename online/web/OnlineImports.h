#pragma once
// What the page gives an online game besides the web host's own imports
// (online/web/js/online-imports.js): its connection to the relay and its notices.
#include <cstdint>

extern "C" {

// Opens the connection to the relay for this room (16 letters and a zero byte); the page
// keeps it open, and opens it again after a loss.
void paletki_online_open(const char* code);
// A message to the relay; dropped while the connection is down.
void paletki_online_send(const std::uint8_t* bytes, int length);
// What the page shows beside the picture: one JSON object (online::PageView), UTF-8 and a
// zero byte.
void paletki_online_status(const char* view);
// The game is ready to take in what has arrived: the page hands it the messages and
// connection changes it holds, in order, for as long as the game takes more
// (paletki_online_ready).
void paletki_online_take_in();
// The next piece of the room's timeline as a runner script (whole lines, ASCII), for the
// page to keep as the game's recording.
void paletki_online_timeline_lines(const char* text, int length);
}
