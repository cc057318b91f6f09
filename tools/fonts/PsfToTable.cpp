// Turns an 8 x 8 PC console font in PSF version 1 form (gzip-compressed, as Debian's
// console-data ships it) into a C++ table for platform/BitmapFont.h.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: psf-to-table FONT.psf[.gz] OUTPUT.cpp\n";
    return 2;
  }
  gzFile in = gzopen(argv[1], "rb");
  if (in == nullptr) {
    std::cerr << "psf-to-table: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[4096];
  int got = 0;
  while ((got = gzread(in, buffer, sizeof buffer)) > 0)
    data.insert(data.end(), buffer, buffer + got);
  gzclose(in);

  // PSF1 header: magic 0x36 0x04, mode, bytes per glyph.
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    std::cerr << "psf-to-table: " << argv[1] << " is not a PSF1 font\n";
    return 1;
  }
  if (data[3] != 8) {
    std::cerr << "psf-to-table: " << argv[1] << " has " << int{data[3]} << " rows per glyph, not 8\n";
    return 1;
  }
  if (data.size() < 4 + 256 * 8) {
    std::cerr << "psf-to-table: " << argv[1] << " holds fewer than 256 glyphs\n";
    return 1;
  }

  std::ofstream out(argv[2]);
  out << "// Generated from " << argv[1] << " by tools/fonts/PsfToTable.cpp. Do not edit.\n"
      << "#include \"platform/BitmapFont.h\"\n\nnamespace platform {\n\n"
      << "const std::array<BitmapGlyph, 256>& BitmapFont8x8() {\n"
      << "  static const std::array<BitmapGlyph, 256> font{{\n";
  for (int c = 0; c < 256; ++c) {
    out << "      {{";
    for (int row = 0; row < 8; ++row) {
      out << (row ? ", " : "") << "0x" << std::hex << std::setw(2) << std::setfill('0')
          << int{data[static_cast<std::size_t>(4 + c * 8 + row)]} << std::dec;
    }
    out << "}},\n";
  }
  out << "  }};\n  return font;\n}\n\n}  // namespace platform\n";
  if (!out) {
    std::cerr << "psf-to-table: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
