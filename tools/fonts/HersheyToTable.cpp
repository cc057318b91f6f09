// Turns a Hershey font in .jhf form into a C++ table for platform/StrokeFont.h.
//
// Each line of a .jhf file is one glyph: a five-column glyph number, a three-column count
// of coordinate pairs, then the pairs as characters, each coordinate being its character
// minus 'R'. The first pair is the glyph's left and right bearing; " R" lifts the pen.
// The Debian files hold the printable ASCII characters, 32 to 127, one line each.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Point {
  int x;
  int y;
  bool penDown;
};

struct Glyph {
  int left;
  int right;
  std::vector<Point> points;
};

// The Debian triplex file gives the capital J the bearings -8 and -8, an advance of 0 that
// would put it on top of the next letter. A glyph with ink but no advance gets a right
// bearing as far beyond its ink as the left bearing is before it.
void RepairBearings(Glyph& glyph) {
  if (glyph.right > glyph.left || glyph.points.empty()) return;
  int inkLeft = glyph.points.front().x;
  int inkRight = inkLeft;
  for (const Point& p : glyph.points) {
    inkLeft = std::min(inkLeft, p.x);
    inkRight = std::max(inkRight, p.x);
  }
  glyph.right = inkRight + std::max(0, inkLeft - glyph.left);
}

bool ParseGlyph(const std::string& line, Glyph& glyph, std::string& error) {
  if (line.size() < 10) {
    error = "line too short";
    return false;
  }
  int pairs = 0;
  try {
    pairs = std::stoi(line.substr(5, 3));
  } catch (...) {
    error = "bad coordinate count";
    return false;
  }
  const std::string data = line.substr(8);
  if (pairs < 1 || static_cast<int>(data.size()) < 2 * pairs) {
    error = "fewer coordinates than announced";
    return false;
  }
  glyph.left = data[0] - 'R';
  glyph.right = data[1] - 'R';
  bool penDown = false;
  for (int i = 1; i < pairs; ++i) {
    const char cx = data[static_cast<std::size_t>(2 * i)];
    const char cy = data[static_cast<std::size_t>(2 * i + 1)];
    if (cx == ' ' && cy == 'R') {
      penDown = false;
      continue;
    }
    glyph.points.push_back({cx - 'R', cy - 'R', penDown});
    penDown = true;
  }
  RepairBearings(glyph);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: hershey-to-table FONT.jhf OUTPUT.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "hershey-to-table: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<Glyph> glyphs;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    Glyph glyph;
    std::string error;
    if (!ParseGlyph(line, glyph, error)) {
      std::cerr << argv[1] << ":" << lineNumber << ": " << error << "\n";
      return 1;
    }
    glyphs.push_back(std::move(glyph));
  }
  if (glyphs.size() < 95) {
    std::cerr << "hershey-to-table: expected the 95 printable ASCII glyphs, found " << glyphs.size() << "\n";
    return 1;
  }
  int top = 0;
  int bottom = 0;
  for (const Glyph& g : glyphs) {
    for (const Point& p : g.points) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }

  std::ostringstream out;
  out << "// Generated from " << argv[1] << " by tools/fonts/HersheyToTable.cpp. Do not edit.\n"
      << "#include \"platform/StrokeFont.h\"\n\nnamespace platform {\nnamespace {\n\n"
      << "// The pen moves of every glyph, one after another, in three planes: x, y, pen down.\n";
  std::size_t first = 0;
  std::vector<std::size_t> firsts;
  for (const Glyph& g : glyphs) {
    firsts.push_back(first);
    first += g.points.size();
  }
  const auto plane = [&](const char* declaration, auto value) {
    out << "constexpr " << declaration << " = {\n";
    for (const Glyph& g : glyphs) {
      out << "   ";
      for (const Point& p : g.points)
        out << " " << value(p) << ",";
      out << "\n";
    }
    out << "};\n";
  };
  plane("std::int8_t PointX[]", [](const Point& p) { return std::to_string(p.x); });
  plane("std::int8_t PointY[]", [](const Point& p) { return std::to_string(p.y); });
  plane("bool PenDown[]", [](const Point& p) { return std::string(p.penDown ? "true" : "false"); });
  out << "\nconstexpr StrokeGlyph Glyphs[] = {\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    out << "    {" << glyphs[i].left << ", " << glyphs[i].right << ", " << firsts[i] << ", "
        << glyphs[i].points.size() << "},  // '" << static_cast<char>(32 + i) << "'\n";
  }
  out << "};\n\n}  // namespace\n\nconst StrokeFont& TriplexStrokeFont() {\n"
      << "  static const StrokeFont font{' ', Glyphs, {PointX, PointY, PenDown}, " << top << ", " << bottom
      << "};\n"
      << "  return font;\n}\n\n}  // namespace platform\n";

  std::ofstream file(argv[2]);
  file << out.str();
  if (!file) {
    std::cerr << "hershey-to-table: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
