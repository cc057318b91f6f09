// paletki-web-icons DIRECTORY: writes the game's icon in the sizes the web app's manifest
// names, as DIRECTORY/icon-N.png: whole multiples of the icon's scene, every game pixel a
// sharp square; and as DIRECTORY/icon-maskable-N.png, the scene in the middle of the court
// around it, for launchers that cut icons to a shape of their own.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/icon/CourtIcon.h"
#include "tools/icon/IconPng.h"

namespace {

// What browsers look for to install a site as an app, and a home screen's larger icons.
constexpr std::array<int, 2> WebIconSizes = {192, 512};
static_assert(192 % icon::SceneSize == 0 && 512 % icon::SceneSize == 0);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paletki-web-icons DIRECTORY\n");
    return 2;
  }
  static platform::Surface surface;
  icon::DrawIconScene(surface);
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  for (const int size : WebIconSizes) {
    for (const bool maskable : {false, true}) {
      const std::filesystem::path file =
          std::filesystem::path(argv[1]) /
          ((maskable ? "icon-maskable-" : "icon-") + std::to_string(size) + ".png");
      const icon::SceneSquare square = maskable ? icon::MaskableScene : icon::SceneSquare{};
      if (error || !icon::WritePng(icon::ScaleScene(surface.Frame(), size, square), file)) {
        std::fprintf(stderr, "paletki-web-icons: cannot write %s\n", file.c_str());
        return 1;
      }
    }
  }
  return 0;
}
