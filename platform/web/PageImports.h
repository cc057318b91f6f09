#pragma once
// What the page gives the game (platform/web/js/imports.js). paletki_wait is the one import
// that suspends the game: the page unwinds the game's stack, returns to the browser, and
// rewinds it when the wait is over.
extern "C" {

// Suspends the game until `wakeAt` (milliseconds on the page's performance.now() clock;
// negative: no time limit), and with wakeOnKey also until a key of the game's arrives.
void paletki_wait(double wakeAt, int wakeOnKey);
// The frame buffer has a picture to show: the page paints it at its next animation frame.
void paletki_show_picture();
// Text the game writes to its console.
void paletki_write(const char* text, int length);
// The game has ended with this exit code: the page says so and offers a new start.
void paletki_ended(int exitCode);
// Milliseconds since local midnight.
double paletki_time_of_day();
// The page's `clock` parameter: its length in UTF-8 bytes (-1 when the page has none), and
// the bytes themselves with a NUL after them in `buffer` only when they fit, in fewer than
// `capacity` bytes. The length comes first, so that nothing of a value too long is copied.
int paletki_clock_parameter(char* buffer, int capacity);
// A recording the page was given to play back (chosen or dropped on it): its file's name
// (which 0) or its text (which 1), as paletki_clock_parameter gives the clock; -1 for none.
int paletki_replay_text(int which, char* buffer, int capacity);
// The recording cannot be played back: why, in the runner's words.
void paletki_replay_refused(const char* text, int length);
// The replay came to the end of its recording at this game time (ms).
void paletki_replay_over(double gameTime);
// 1 when the page keeps the hash of every picture it paints, and the pictures (its tests).
int paletki_keeps_pictures();
// A picture painted: its line of `paletki --record-frames` and its piece of the pictures'
// log of `--record-pictures`, for the page to keep.
void paletki_picture_kept(const char* line, int lineLength, const char* picture, int pictureLength);
}
