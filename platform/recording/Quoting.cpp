#include "platform/recording/Quoting.h"

namespace platform::recording {
namespace {

std::string Escaped(std::string_view text, bool inQuotes) {
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || (inQuotes && c == '\'')) {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      // By hand: the web build, which shows a refused recording's message, has no printf.
      constexpr char Digits[] = "0123456789ABCDEF";
      escaped += "\\x";
      escaped += Digits[byte >> 4];
      escaped += Digits[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string CutNote(std::string_view text, std::size_t shown) {
  if (shown >= text.size()) return "";
  return "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::string QuotedForMessage(std::string_view word) {
  const std::string_view shown = word.substr(0, MostQuotedBytes);
  // Appended, not "'" + ...: GCC 12 at -O2 and above takes the prepended quote for an
  // overlapping copy (-Wrestrict) that cannot happen.
  std::string quoted = "'";
  quoted += Escaped(shown, true);
  quoted += '\'';
  quoted += CutNote(word, shown.size());
  return quoted;
}

std::string EscapedForMessage(std::string_view text, std::size_t mostBytes) {
  const std::string_view shown = text.substr(0, mostBytes);
  return Escaped(shown, false) + CutNote(text, shown.size());
}

}  // namespace platform::recording
