/*
 * Writes packed RGB pixels through libpng's simplified API and turns its result into a bool.
 */
#include "tools/icon/IconPng.h"

#include <png.h>

namespace icon {

bool WritePng(const RgbImage& image, const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.size);
  png.height = static_cast<png_uint_32>(image.size);
  png.format = PNG_FORMAT_RGB;
  // Row stride 0 tells libpng the rows lie packed, size * 3 bytes each.
  const bool written = png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return written;
}

}  // namespace icon
