// The addresses the desktop game takes on its command line (outside text): a room's link,
// the site of a new room's link and the relay, read strictly; a table of links that are
// taken, with what they give, and of links that are refused, with why.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "online/live/RoomLink.h"

namespace {

using online::live::WebAddress;

// Sixteen characters, all from the alphabet of codes. The tables append it to links, so it must
// stay valid or each good link would be refused.
constexpr const char* Code = "abcdefghijkmnpq2";

// The site is given as whether it is secure, then host, port, path and query. Port 0 means that
// the link named none, and it is then left out of the relay's address too.
struct GoodLink {
  const char* name;
  std::string link;
  WebAddress site;
  std::string relay;  // the relay beside the site
  // The test library finds this function through the type of its argument and prints the case's
  // name with it instead of the raw bytes of the struct.
  friend void PrintTo(const GoodLink& test, std::ostream* out) { *out << test.name; }
};

// The scheme and host are put in lower case, but the path keeps its own, as /A/ shows. The relay
// is found beside the page: whatever follows the last slash of the path is dropped, so
// /paletki/index.html gives /paletki/online. A missing path becomes /, and a port written out is
// kept even when it is the scheme's usual one.
const GoodLink GoodLinks[] = {
    {"AsThePageShowsIt",
     std::string("http://127.0.0.1:8765/#room=") + Code,
     {false, "127.0.0.1", 8765, "/", ""},
     "ws://127.0.0.1:8765/online"},
    {"WithoutPort",
     std::string("http://example.org/#room=") + Code,
     {false, "example.org", 0, "/", ""},
     "ws://example.org/online"},
    {"Secure",
     std::string("https://games.example.org/paletki/#room=") + Code,
     {true, "games.example.org", 0, "/paletki/", ""},
     "wss://games.example.org/paletki/online"},
    {"PageFile",
     std::string("https://example.org/paletki/index.html#room=") + Code,
     {true, "example.org", 0, "/paletki/index.html", ""},
     "wss://example.org/paletki/online"},
    {"NoPath",
     std::string("http://localhost:80#room=") + Code,
     {false, "localhost", 80, "/", ""},
     "ws://localhost:80/online"},
    {"QueryKeptForThePageOnly",
     std::string("http://h:1/?clock=12:00:00#room=") + Code,
     {false, "h", 1, "/", "clock=12:00:00"},
     "ws://h:1/online"},
    {"UpperCaseSchemeAndHost",
     std::string("HTTP://Example.ORG:65535/A/#room=") + Code,
     {false, "example.org", 65535, "/A/", ""},
     "ws://example.org:65535/A/online"},
    {"IPv6",
     std::string("http://[::1]:8765/#room=") + Code,
     {false, "[::1]", 8765, "/", ""},
     "ws://[::1]:8765/online"},
    {"Escapes",
     std::string("http://h/a%20b/#room=") + Code,
     {false, "h", 0, "/a%20b/", ""},
     "ws://h/a%20b/online"},
};

class RoomLinkGood : public testing::TestWithParam<GoodLink> {};

// ParseRoomLink gives either a link or the text of what is wrong. The text after the assertion is
// read only if it fails; on success there is no string to get.
TEST_P(RoomLinkGood, GivesTheSiteTheCodeAndTheRelay) {
  const auto parsed = online::live::ParseRoomLink(GetParam().link);
  ASSERT_TRUE(std::holds_alternative<online::live::RoomLink>(parsed)) << std::get<std::string>(parsed);
  const auto& link = std::get<online::live::RoomLink>(parsed);
  EXPECT_EQ(link.site, GetParam().site);
  EXPECT_EQ(link.code.Text(), Code);
  EXPECT_EQ(online::live::AddressText(online::live::RelayOfSite(link.site), true), GetParam().relay);
}

// The problem is compared as a whole, so each case also fixes which check refuses the link and the
// words the player sees.
struct BadLink {
  const char* name;
  std::string link;
  std::string problem;
  friend void PrintTo(const BadLink& test, std::ostream* out) { *out << test.name; }
};

// A valid ending for the bad links, so that each is refused for its own fault and not for a
// missing room. It has to stand above the table, since objects in one source file are initialized
// in the order of their definitions.
const std::string Room = std::string("#room=") + Code;

// Several cases lie just past a limit: port 65536 where 65535 is taken above, a code of 15
// characters and one of 17, and half an escape where %20 is accepted. Everything after #room=
// counts as the code, so &x=1 makes it a bad code and is not read as a second parameter.
const BadLink BadLinks[] = {
    {"Empty", "", "the address is empty"},
    {"NoScheme", "127.0.0.1:8765/" + Room, "the address does not begin with http:// or https://"},
    {"OtherScheme", "file:///etc/passwd" + Room, "the address does not begin with http:// or https://"},
    {"WebSocketScheme", "ws://h/" + Room, "the address does not begin with http:// or https://"},
    {"JavaScript", "javascript:alert(1)//" + Room, "the address does not begin with http:// or https://"},
    {"UserName", "http://user:pass@h/" + Room, "the address holds a user name"},
    {"Space", "http://h/a b/" + Room, "the address holds a space, a control or a non-ASCII character"},
    {"Newline", "http://h/\n" + Room, "the address holds a space, a control or a non-ASCII character"},
    {"NonAscii", "http://h\xc3\xb3/" + Room, "the address holds a space, a control or a non-ASCII character"},
    {"ShellText", "http://h/$(reboot)/" + Room, "the address's path holds a character it may not"},
    {"Backquote", "http://h/`id`/" + Room, "the address's path holds a character it may not"},
    {"Backslash", "http://h\\x/" + Room, "the address's host is not a host name"},
    {"NoHost", "http:///" + Room, "the address's host is not a host name"},
    {"HostWithUnderscore", "http://a_b/" + Room, "the address's host is not a host name"},
    {"HostStartsWithHyphen", "http://-a/" + Room, "the address's host is not a host name"},
    {"EmptyLabel", "http://a..b/" + Room, "the address's host is not a host name"},
    {"BadBrackets", "http://[zz]/" + Room, "the address's host is not a host name"},
    {"PortZero", "http://h:0/" + Room, "the address's port is not a number from 1 to 65535"},
    {"PortTooLarge", "http://h:65536/" + Room, "the address's port is not a number from 1 to 65535"},
    {"PortEmpty", "http://h:/" + Room, "the address's port is not a number from 1 to 65535"},
    {"PortNotANumber", "http://h:80a/" + Room, "the address's port is not a number from 1 to 65535"},
    {"HalfAnEscape", "http://h/%2/" + Room, "the address's path holds a character it may not"},
    {"NoRoom", "http://h/", "the link does not end in #room= and a room's code"},
    {"OtherFragment", "http://h/#rooms=abc", "the link does not end in #room= and a room's code"},
    {"ShortCode", "http://h/#room=abcdefghijkmnpq",
     "the room's code is not 16 letters and digits of abcdefghijkmnpqrstuvwxyz23456789"},
    {"LongCode", "http://h/" + Room + "2",
     "the room's code is not 16 letters and digits of abcdefghijkmnpqrstuvwxyz23456789"},
    {"CodeWithALetterNotUsed", "http://h/#room=abcdefghijklmnpq",
     "the room's code is not 16 letters and digits of abcdefghijkmnpqrstuvwxyz23456789"},
    {"UpperCaseCode", "http://h/#room=ABCDEFGHIJKMNPQ2",
     "the room's code is not 16 letters and digits of abcdefghijkmnpqrstuvwxyz23456789"},
    {"SomethingAfterTheCode", "http://h/" + Room + "&x=1",
     "the room's code is not 16 letters and digits of abcdefghijkmnpqrstuvwxyz23456789"},
    {"TooLong", "http://h/" + std::string(1100, 'a') + Room, "the address is longer than 1024 characters"},
};

class RoomLinkBad : public testing::TestWithParam<BadLink> {};

TEST_P(RoomLinkBad, IsRefusedWithTheReason) {
  const auto parsed = online::live::ParseRoomLink(GetParam().link);
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_EQ(std::get<std::string>(parsed), GetParam().problem);
}

// Gives each case its own name in the test's name in place of a number. One template serves both
// tables. The names have to be unique within a table and hold only letters, digits and
// underscores, or the test library rejects them.
struct ParamName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Online, RoomLinkGood, testing::ValuesIn(GoodLinks), ParamName{});
INSTANTIATE_TEST_SUITE_P(Online, RoomLinkBad, testing::ValuesIn(BadLinks), ParamName{});

// Writing and reading must be each other's inverse, or the link a player passes on would lead
// elsewhere than the room just made. The query stays between the path and the fragment, where the
// page expects it.
TEST(RoomLink, TheLinkOfANewRoomReadsBackAsIt) {
  const auto site = online::live::ParseSiteAddress("https://example.org:8443/paletki/?clock=08:00:00");
  ASSERT_TRUE(std::holds_alternative<WebAddress>(site));
  const auto code = online::RoomCode::Parse(Code);
  const std::string link = online::live::LinkText(std::get<WebAddress>(site), *code);
  EXPECT_EQ(link, std::string("https://example.org:8443/paletki/?clock=08:00:00#room=") + Code);
  const auto read = online::live::ParseRoomLink(link);
  ASSERT_TRUE(std::holds_alternative<online::live::RoomLink>(read));
  EXPECT_EQ(std::get<online::live::RoomLink>(read).site, std::get<WebAddress>(site));
}

// Each kind of address has its own rules: a site may have a query but no fragment, and a relay
// takes only ws or wss and neither of the two. Where a refusal is expected, std::get throws if the
// address was accepted, which fails the test.
TEST(RoomLink, TheSiteHasNoFragmentAndTheRelayNoQuery) {
  EXPECT_EQ(std::get<std::string>(online::live::ParseSiteAddress(std::string("http://h/") + Room)),
            "the site's address may not have a fragment ('#')");
  EXPECT_EQ(std::get<std::string>(online::live::ParseRelayAddress("http://h/online")),
            "the address does not begin with ws:// or wss://");
  EXPECT_EQ(std::get<std::string>(online::live::ParseRelayAddress("ws://h/online?room=x")),
            "the address may not have a query ('?')");
  EXPECT_EQ(std::get<std::string>(online::live::ParseRelayAddress("ws://h/online#x")),
            "the relay's address may not have a fragment ('#')");
  const auto relay = online::live::ParseRelayAddress("wss://relay.example.org/paletki/online");
  ASSERT_TRUE(std::holds_alternative<WebAddress>(relay));
  // A relay given outright keeps its path as it is; nothing is added to it, unlike the relay
  // worked out from a site.
  EXPECT_EQ(std::get<WebAddress>(relay), (WebAddress{true, "relay.example.org", 0, "/paletki/online", ""}));
}

}  // namespace
