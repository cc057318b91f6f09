/*
 * Makes arbitrary bytes printable ASCII for messages: text is cut to a byte limit, then escaped,
 * and its full size is noted if anything was cut.
 */
#include "programs/Quoting.h"

#include <cstdio>

namespace programs {
namespace {

std::string Escaped(std::string_view text, bool inQuotes) {
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || (inQuotes && c == '\'')) {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Four characters, as in \x0A for a newline, plus the terminating null; the unsigned byte
      // keeps 0xFF to two digits.
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// `shown` counts bytes before escaping, so escapes never make a whole text look cut.
std::string CutNote(std::string_view text, std::size_t shown) {
  if (shown >= text.size()) return "";
  return "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

// The note stays outside the quotes, apart from the word's own bytes.
std::string QuotedForMessage(std::string_view word) {
  const std::string_view shown = word.substr(0, MostQuotedBytes);
  return "'" + Escaped(shown, true) + "'" + CutNote(word, shown.size());
}

std::string EscapedForMessage(std::string_view text, std::size_t mostBytes) {
  const std::string_view shown = text.substr(0, mostBytes);
  return Escaped(shown, false) + CutNote(text, shown.size());
}

}  // namespace programs
