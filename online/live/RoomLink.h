#pragma once
// The addresses the desktop game is given on its command line: a room's link as the page
// shows it (`http://HOST[:PORT]/PATH#room=CODE`), the site a new room's link points at
// (`--host URL`) and the relay (`--relay ws://HOST[:PORT]/PATH`). They are outside text:
// each is read strictly, character by character, and anything else is refused with the
// reason. Nothing of them ever reaches a shell or a file name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "online/Protocol.h"

namespace online::live {

inline constexpr std::size_t MaxAddressLength = 1024;

struct WebAddress {
  bool secure = false;     // https, wss
  std::string host;        // a name or an IPv4 address in lower case, or [an IPv6 address]
  std::uint16_t port = 0;  // 0: the scheme's own (80, 443)
  std::string path = "/";  // from its first '/'
  std::string query;       // after '?', without it; may be empty
  bool operator==(const WebAddress&) const = default;
};

struct RoomLink {
  WebAddress site;  // the page's address, without the room
  RoomCode code;
};

// What was read, or what is wrong with the text.
template <typename Value>
using Parsed = std::variant<Value, std::string>;

// A room's link: http or https, and `#room=` with a room code at its end.
Parsed<RoomLink> ParseRoomLink(std::string_view text);
// The site's address for a new room's link: http or https, no fragment.
Parsed<WebAddress> ParseSiteAddress(std::string_view text);
// A relay's address: ws or wss, no query, no fragment.
Parsed<WebAddress> ParseRelayAddress(std::string_view text);

// The relay of a site: `online` beside its page, where the page looks for it.
WebAddress RelayOfSite(const WebAddress& site);
// `host` or `host:port`, as the Host header and the link write it.
std::string Authority(const WebAddress& address);
// The address as text, with the scheme of the web (http, https) or of WebSocket (ws, wss).
std::string AddressText(const WebAddress& address, bool webSocket);
// The link that opens the room in a browser.
std::string LinkText(const WebAddress& site, const RoomCode& code);

}  // namespace online::live
