#pragma once
// An icon written as an RGB PNG file (libpng).
#include <filesystem>

#include "tools/icon/CourtIcon.h"

namespace icon {

// False when the file could not be written.
bool WritePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace icon
