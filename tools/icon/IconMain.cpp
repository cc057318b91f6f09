// paletki-icon DIRECTORY: writes the game's icon in every size of the icon theme, as
// DIRECTORY/NxN/apps/paletki.png, the layout of share/icons/hicolor.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/icon/CourtIcon.h"
#include "tools/icon/IconPng.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paletki-icon DIRECTORY\n");
    return 2;
  }
  static platform::Surface surface;
  icon::DrawIconScene(surface);
  for (const int size : icon::IconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path directory = std::filesystem::path(argv[1]) / name / "apps";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    const std::filesystem::path file = directory / "paletki.png";
    if (error || !icon::WritePng(icon::ScaleScene(surface.Frame(), size), file)) {
      std::fprintf(stderr, "paletki-icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
