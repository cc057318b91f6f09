/*
 * Reads web and WebSocket addresses from outside text and writes them back as text. The public
 * parsers all go through ParseAddress, which first bounds the length and the character set, then
 * cuts scheme, authority, path and query off the front in that order, checking each piece. What
 * remains is empty or starts with '#', and the caller decides what it may be: a room's code for a
 * link, nothing for a site or a relay. The first check that fails returns its reason in place of a
 * value.
 */
#include "online/live/RoomLink.h"

#include <algorithm>
#include <array>
#include <optional>

namespace online::live {
namespace {

constexpr std::string_view RoomFragment = "#room=";
// The lengths DNS allows for a whole name and for one label of it.
constexpr std::size_t MaxHostLength = 253;
constexpr std::size_t MaxLabelLength = 63;

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// ASCII only, so the result does not depend on the locale.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
  return lowered;
}

// The characters of a path or query: RFC 3986's unreserved ones and '/', in a query also
// "=&+,;:" between its fields, and a '%' only before two hex digits. (A site's address
// needs no more; quotes, brackets, '$' and the like are refused, whatever RFC 3986 allows.)
bool IsPathText(std::string_view text, bool query) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLetterOrDigit(c) || std::string_view("-._~/").find(c) != std::string_view::npos) continue;
    if (query && std::string_view("=&+,;:").find(c) != std::string_view::npos) continue;
    // Both digits must lie inside the text: in "%2F" i is 0 and 2 < 3 holds, while "%2" falls
    // through to the refusal. Skipping two here and one in the loop passes the whole escape.
    if (c == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

// A host name of letters, digits and hyphens in labels between dots, or an IPv4 address.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > MaxHostLength) return false;
  std::size_t start = 0;
  // `<=` gives a trailing dot one more round: for "a." start becomes 2, the size, and the empty
  // label is refused. Otherwise the last label sets start to size + 1, which ends the loop.
  while (start <= host.size()) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > MaxLabelLength || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label) {
      if (!IsLetterOrDigit(c) && c != '-') return false;
    }
    start = dot + 1;
  }
  return true;
}

// An IPv6 address in brackets: hex digits, colons, and the dots of an IPv4 tail.
bool IsBracketedAddress(std::string_view host) {
  // The shortest address is "[::]", four characters. The colon demanded below keeps a bracketed
  // IPv4 address out.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  if (inside.find(':') == std::string_view::npos) return false;
  return std::all_of(inside.begin(), inside.end(),
                     [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; });
}

std::optional<std::uint16_t> ParsePort(std::string_view digits) {
  // Five digits keep value within 99999, so it cannot overflow. Zero is refused below because port
  // 0 in a WebAddress means the scheme's own port.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

struct Schemes {
  std::string_view plain;   // http, ws
  std::string_view secure;  // https, wss
};

// SCHEME://HOST[:PORT][/PATH][?QUERY], everything after it left in `rest` (a fragment).
Parsed<WebAddress> ParseAddress(std::string_view text, Schemes schemes, bool queryAllowed,
                                std::string_view& rest) {
  if (text.empty()) return std::string("the address is empty");
  if (text.size() > MaxAddressLength)
    return "the address is longer than " + std::to_string(MaxAddressLength) + " characters";
  for (char c : text) {
    // Where char is signed, non-ASCII bytes are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c <= ' ' || c > '~')
      return std::string("the address holds a space, a control or a non-ASCII character");
  }
  WebAddress address;
  const std::size_t colon = text.find("://");
  // Without "://" the scheme is empty and matches neither name, so the function returns before
  // npos could reach `colon + 3`.
  const std::string scheme = Lowered(text.substr(0, colon == std::string_view::npos ? 0 : colon));
  if (scheme == schemes.plain) {
    address.secure = false;
  } else if (scheme == schemes.secure) {
    address.secure = true;
  } else {
    return "the address does not begin with " + std::string(schemes.plain) + ":// or " +
           std::string(schemes.secure) + "://";
  }
  text.remove_prefix(colon + 3);
  const std::size_t authorityEnd = std::min(text.find_first_of("/?#"), text.size());
  const std::string_view authority = text.substr(0, authorityEnd);
  text.remove_prefix(authorityEnd);
  if (authority.find('@') != std::string_view::npos) return std::string("the address holds a user name");
  std::string_view host = authority;
  const std::size_t portColon = authority.rfind(':');
  // A ']' after the last colon means that the colon belongs to an IPv6 address: "[::1]" has no
  // port, "[::1]:80" has port 80 and host "[::1]".
  if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
    const std::optional<std::uint16_t> port = ParsePort(authority.substr(portColon + 1));
    if (!port) return std::string("the address's port is not a number from 1 to 65535");
    address.port = *port;
    host = authority.substr(0, portColon);
  }
  if (!IsHostName(host) && !IsBracketedAddress(host))
    return std::string("the address's host is not a host name");
  address.host = Lowered(host);
  const std::size_t pathEnd = std::min(text.find_first_of("?#"), text.size());
  const std::string_view path = text.substr(0, pathEnd);
  text.remove_prefix(pathEnd);
  // An absent path keeps the default "/", so a parsed path always starts with '/', as RelayOfSite
  // needs.
  if (!path.empty()) {
    if (!IsPathText(path, false)) return std::string("the address's path holds a character it may not");
    address.path = path;
  }
  if (!text.empty() && text.front() == '?') {
    if (!queryAllowed) return std::string("the address may not have a query ('?')");
    // For "?a=1#x" queryEnd is 4, and substr(1, 3) gives "a=1".
    const std::size_t queryEnd = std::min(text.find('#'), text.size());
    address.query = text.substr(1, queryEnd - 1);
    if (!IsPathText(address.query, true))
      return std::string("the address's query holds a character it may not");
    text.remove_prefix(queryEnd);
  }
  // A view into the caller's text, valid only as long as that text is; after a failure `rest` is
  // left untouched.
  rest = text;
  return address;
}

constexpr Schemes WebSchemes{"http", "https"};
constexpr Schemes WebSocketSchemes{"ws", "wss"};

}  // namespace

Parsed<RoomLink> ParseRoomLink(std::string_view text) {
  std::string_view fragment;
  Parsed<WebAddress> site = ParseAddress(text, WebSchemes, true, fragment);
  if (auto* problem = std::get_if<std::string>(&site)) return *problem;
  if (!fragment.starts_with(RoomFragment))
    return std::string("the link does not end in #room= and a room's code");
  const std::optional<RoomCode> code = RoomCode::Parse(fragment.substr(RoomFragment.size()));
  if (!code)
    return "the room's code is not " + std::to_string(RoomCode::Length) + " letters and digits of " +
           std::string(RoomCode::Alphabet);
  return RoomLink{std::get<WebAddress>(site), *code};
}

Parsed<WebAddress> ParseSiteAddress(std::string_view text) {
  std::string_view fragment;
  Parsed<WebAddress> site = ParseAddress(text, WebSchemes, true, fragment);
  // A failed parse keeps its own reason. A lone '#' is refused too, since the remainder includes
  // the sign.
  if (std::holds_alternative<WebAddress>(site) && !fragment.empty())
    return std::string("the site's address may not have a fragment ('#')");
  return site;
}

Parsed<WebAddress> ParseRelayAddress(std::string_view text) {
  std::string_view fragment;
  Parsed<WebAddress> relay = ParseAddress(text, WebSocketSchemes, false, fragment);
  if (std::holds_alternative<WebAddress>(relay) && !fragment.empty())
    return std::string("the relay's address may not have a fragment ('#')");
  return relay;
}

WebAddress RelayOfSite(const WebAddress& site) {
  WebAddress relay = site;
  // Keeps the path up to its last '/': "/play/index.html" gives "/play/online", and "/" gives
  // "/online". Host, port and `secure` carry over, so an https site gets a wss relay.
  relay.path = site.path.substr(0, site.path.rfind('/') + 1) + "online";
  relay.query.clear();
  return relay;
}

std::string Authority(const WebAddress& address) {
  // An IPv6 host still has its brackets here, which keep the port's colon distinct from its own.
  return address.port == 0 ? address.host : address.host + ":" + std::to_string(address.port);
}

std::string AddressText(const WebAddress& address, bool webSocket) {
  const Schemes schemes = webSocket ? WebSocketSchemes : WebSchemes;
  std::string text(address.secure ? schemes.secure : schemes.plain);
  text += "://" + Authority(address) + address.path;
  if (!address.query.empty()) text += "?" + address.query;
  return text;
}

std::string LinkText(const WebAddress& site, const RoomCode& code) {
  return AddressText(site, false) + std::string(RoomFragment) + std::string(code.Text());
}

}  // namespace online::live
