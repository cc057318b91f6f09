#pragma once
// Where the game's calls go: the host (live or virtual) installs one console and one
// surface before it starts the game.
#include "Console.h"
#include "Random.h"
#include "Surface.h"

namespace platform {

struct Platform {
  Console* console = nullptr;
  Surface* surface = nullptr;
  RandomGenerator random;
  bool graphicsInitialized = false;
};

// Installs a fresh platform state over the given console and surface: graphics mode off,
// random seed 0, as at program start.
void InstallPlatform(Console& console, Surface& surface);
Platform& InstalledPlatform();

}  // namespace platform
