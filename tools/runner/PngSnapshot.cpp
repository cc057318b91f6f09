/*
 * Turns a frame buffer into PNG bytes through libpng's simplified API, writes them to a file, and
 * reads a PNG back as RGB. WritePngSnapshot encodes everything in memory before it opens the file,
 * so a failed encoding leaves an existing file untouched. EncodePng reports failure as an empty
 * vector, the writer as a message and the reader as nothing.
 */
#include "tools/runner/PngSnapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace runner {
namespace {

constexpr int BytesPerPixel = 3;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string SystemError(int code) {
  return std::strerror(code);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const platform::FrameBuffer& screen) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(screen.Data().size() * BytesPerPixel);
  for (const std::uint8_t index : screen.Data()) {
    // Only the low four bits choose among the 16 colours, so the index cannot run past the
    // palette: 0x1F gives colour 15.
    const platform::Rgb& colour = platform::DefaultPalette[index & 0x0F];
    rgb.push_back(colour.red);
    rgb.push_back(colour.green);
    rgb.push_back(colour.blue);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = platform::ScreenWidth;
  image.height = platform::ScreenHeight;
  image.format = PNG_FORMAT_RGB;
  // The first call only measures; the second writes into a buffer of that size.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  // Cuts the buffer to the size the second call reports as written.
  png.resize(size);
  return png;
}

std::optional<std::string> WritePngSnapshot(const platform::FrameBuffer& screen,
                                            const std::filesystem::path& file) {
  const std::vector<std::uint8_t> png = EncodePng(screen);
  if (png.empty()) return "the PNG could not be encoded";
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) return SystemError(errno);
  if (std::fwrite(png.data(), 1, png.size(), out.get()) != png.size()) return SystemError(errno);
  // Buffered bytes may reach the disk only on closing, so a full disk can show up first here.
  // release() gives up the pointer beforehand, or FileCloser would close the file a second time.
  if (std::fclose(out.release()) != 0) return SystemError(errno);
  return std::nullopt;
}

std::optional<RgbPicture> ReadPngPicture(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  // Set after the header is read, because that call fills in the file's own format. Asking for RGB
  // makes libpng convert, and PNG_IMAGE_SIZE below depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  RgbPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.reserve(rgb.size() / BytesPerPixel);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += BytesPerPixel) {
    picture.pixels.push_back(platform::Rgb{rgb[i], rgb[i + 1], rgb[i + 2]});
  }
  return picture;
}

}  // namespace runner
