/*
 * Reads the text from left to right: each helper checks the front of the view and removes only
 * what it accepts, so the order of the calls is the format. A step that fails refuses the whole
 * text.
 */
#include "platform/web/ClockParameter.h"

namespace platform::web {
namespace {

// Exactly two digits from the front of `text`, at most `limit`.
std::optional<std::uint32_t> TakeTwoDigits(std::string_view& text, std::uint32_t limit) {
  if (text.size() < 2) return std::nullopt;
  const char tens = text[0];
  const char ones = text[1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
  const auto value = static_cast<std::uint32_t>((tens - '0') * 10 + (ones - '0'));
  if (value > limit) return std::nullopt;
  text.remove_prefix(2);
  return value;
}

bool TakeSeparator(std::string_view& text, char separator) {
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<std::uint32_t> ParseClockParameter(std::string_view text) {
  if (text.size() >= MostClockParameterBytes) return std::nullopt;
  const auto hours = TakeTwoDigits(text, 23);
  if (!hours || !TakeSeparator(text, ':')) return std::nullopt;
  const auto minutes = TakeTwoDigits(text, 59);
  if (!minutes || !TakeSeparator(text, ':')) return std::nullopt;
  const auto seconds = TakeTwoDigits(text, 59);
  if (!seconds) return std::nullopt;
  std::uint32_t hundredths = 0;
  // Without a '.' the hundredths stay 0; after one, two digits must follow, so "12:00:00.5" is
  // refused.
  if (TakeSeparator(text, '.')) {
    const auto fraction = TakeTwoDigits(text, 99);
    if (!fraction) return std::nullopt;
    hundredths = *fraction;
  }
  if (!text.empty()) return std::nullopt;
  // 01:02:03.45 gives 3723 * 1000 + 450 = 3723450.
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + hundredths * 10;
}

}  // namespace platform::web
