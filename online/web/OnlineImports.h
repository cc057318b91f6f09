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
// What the page shows beside the picture: phase, role (-1: none yet), D, the other
// player's connection lost, this machine's lost, waiting for the other side, catching up,
// why the room ended (0: it has not) and whose side that concerns; the seat's token in hex.
void paletki_online_status(const int* fields, int count, const char* token);
}
