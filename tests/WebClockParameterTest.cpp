// The page's clock parameter: the times of day it takes, and the text it refuses.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/web/ClockParameter.h"

namespace {

using platform::web::ParseClockParameter;

TEST(WebClockParameter, TakesTimesOfDayWithOrWithoutHundredths) {
  struct Case {
    const char* text;
    std::uint32_t milliseconds;
  };
  for (const Case& c : {Case{"00:00:00", 0}, Case{"12:00:00", 43'200'000}, Case{"12:00:00.10", 43'200'100},
                        Case{"09:30:15.07", 34'215'070}, Case{"23:59:59.99", 86'399'990}}) {
    EXPECT_EQ(ParseClockParameter(c.text), c.milliseconds) << c.text;
  }
}

TEST(WebClockParameter, RefusesWhatIsNotATimeOfDay) {
  for (const char* text : {"", "12", "12:00", "24:00:00", "12:60:00", "12:00:60", "1:00:00", "12:00:00.",
                           "12:00:00.1", "12:00:00.100", "12:00:00 ", " 12:00:00", "12-00-00", "ab:cd:ef",
                           "12:00:00.-1", "99999999999999999999"}) {
    EXPECT_FALSE(ParseClockParameter(text).has_value()) << '"' << text << '"';
  }
}

// Whatever follows a time of day makes it no time of day: a NUL (a C string would end
// there), or a mebibyte of digits.
TEST(WebClockParameter, RefusesATimeWithAnythingAfterIt) {
  using namespace std::string_view_literals;
  const std::string huge = "12:00:00" + std::string(1u << 20, '0');
  for (const std::string_view text :
       {"12:00:00\0"sv, "12:00:00\0junk"sv, "12:00:00.30\0"sv, std::string_view(huge)}) {
    EXPECT_FALSE(ParseClockParameter(text).has_value()) << text.size() << " bytes";
  }
}

}  // namespace
