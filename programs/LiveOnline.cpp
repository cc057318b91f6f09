#include "programs/LiveOnline.h"

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

#include "online/OnlinePlay.h"
#include "online/Session.h"
#include "online/live/LiveRoom.h"
#include "online/live/QueuePlace.h"
#include "online/live/RoomLink.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/live/LiveConsole.h"
#include "platform/posix/Process.h"
#include "platform/posix/Signals.h"
#include "platform/recording/Quoting.h"
#include "shell/MainProgram.h"

namespace programs {

using platform::recording::QuotedForMessage;

namespace {

// Where ./play-web.sh --port 8765 serves the site and the relay.
constexpr std::string_view DefaultSite = "http://127.0.0.1:8765/";

// The room to go to and the relay's address, with the room in its query.
struct Room {
  online::Entry entry;
  online::live::WebAddress relay;
  std::string link;  // a new room's, to be sent to the other player
  online::live::WebAddress site;
};

// Gives the parsed value, or null after printing why it was refused. The pointer leads into
// `parsed`, so callers keep that in a named local while they use it.
template <typename Value>
const Value* Read(const online::live::Parsed<Value>& parsed, std::string_view what, std::string_view text) {
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "paletki: %s %s is refused: %s\n", std::string(what).c_str(),
                 QuotedForMessage(text).c_str(), problem->c_str());
    return nullptr;
  }
  return &std::get<Value>(parsed);
}

// The authorities' file of --relay-ca, looked at before the window opens: libwebsockets
// would only find it wrong at the first connection, and say nothing of it then.
bool AuthoritiesReadable(const std::string& file) {
  // The system's whole store is about 200 KB.
  constexpr std::size_t MaxBytes = 16 << 20;
  std::ifstream in(file, std::ios::binary);
  std::string text;
  char chunk[4096];
  while (text.size() <= MaxBytes && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  const char* problem = nullptr;
  if (text.size() > MaxBytes)
    problem = "is larger than 16 MiB";
  else if (!in.eof())
    problem = "cannot be read";
  else if (text.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
    problem = "holds no certificate (PEM)";
  if (problem == nullptr) return true;
  std::fprintf(stderr, "paletki: the authorities' file %s of --relay-ca %s\n", QuotedForMessage(file).c_str(),
               problem);
  return false;
}

std::optional<Room> ReadRoom(const LiveOptions& options) {
  Room room{{online::RoomCode::FromRandomBits({}), false, {}, false}, {}, {}, {}};
  online::live::WebAddress site;
  if (!options.join.empty()) {
    const auto parsed = online::live::ParseRoomLink(options.join);
    const online::live::RoomLink* link = Read(parsed, "the link", options.join);
    if (link == nullptr) return std::nullopt;
    site = link->site;
    room.entry.code = link->code;
  } else {
    const std::string_view text = options.hostSite.empty() ? DefaultSite : std::string_view(options.hostSite);
    const auto parsed = online::live::ParseSiteAddress(text);
    const online::live::WebAddress* address = Read(parsed, "the site's address", text);
    if (address == nullptr) return std::nullopt;
    site = *address;
    if (!options.playAnyone) {
      room.entry.code = online::live::NewRoomCode();
      room.entry.create = true;
      room.link = online::live::LinkText(site, room.entry.code);
    }
  }
  room.site = site;
  if (options.relay.empty()) {
    room.relay = online::live::RelayOfSite(site);
  } else {
    const auto parsed = online::live::ParseRelayAddress(options.relay);
    const online::live::WebAddress* relay = Read(parsed, "the relay's address", options.relay);
    if (relay == nullptr) return std::nullopt;
    room.relay = *relay;
  }
  if (!options.relayAuthorities.empty()) {
    if (!room.relay.secure) {
      std::fprintf(stderr,
                   "paletki: --relay-ca goes only with a wss:// relay (of an https:// site), not %s\n",
                   QuotedForMessage(online::live::AddressText(room.relay, true)).c_str());
      return std::nullopt;
    }
    if (!AuthoritiesReadable(options.relayAuthorities)) return std::nullopt;
  }
  room.relay.query = "room=" + std::string(room.entry.code.Text());
  return room;
}

// The room the relay's queue paired this player into, as from its link: the creator's link
// printed and shown as --host's is. Unpaired: 0 when the player gave the place up, else 1.
bool Paired(const LiveOptions& options, Room& room, int& exitCode) {
  std::string problem;
  const std::optional<online::live::Pairing> pairing =
      online::live::WaitForPairing(room.relay, options.relayAuthorities, problem);
  if (!pairing) {
    if (!problem.empty()) std::fprintf(stderr, "paletki: %s\n", problem.c_str());
    exitCode = problem.empty() ? 0 : 1;
    return false;
  }
  room.entry.code = pairing->code;
  room.entry.create = pairing->creator;
  room.entry.paired = !pairing->creator;
  room.relay.query = "room=" + std::string(pairing->code.Text());
  room.link = online::live::LinkText(room.site, pairing->code);
  return true;
}

}  // namespace

int PlayOnline(const LiveOptions& options, LiveRecording* recording) {
  std::optional<Room> room = ReadRoom(options);
  if (!room) return UsageExitCode;
  platform::posix::InstallSignalHandlers();
  // SIGTERM, SIGHUP and SIGQUIT let the room be left, and the recording end, first.
  platform::posix::DeferTermination();
  platform::posix::DeferQuit();
  // The queue gives the place up on any of them: nothing to leave yet.
  if (int unpaired = 0; options.playAnyone && !Paired(options, *room, unpaired)) return unpaired;
  static platform::Surface surface;
  // The game plays on the desktop's console as the local game does, its timeline shared
  // with the room once it starts.
  static platform::live::LiveConsole console(surface.Frame());
  console.SetScaling(options.integerScale ? platform::host::Scaling::WholeFactor : platform::host::Scaling::Fill);
  static online::live::LiveRoom around(console, surface.Frame(), room->relay);
  if (!options.relayAuthorities.empty()) around.TrustAuthorities(options.relayAuthorities);
  std::string problem;
  if (!around.OpenDisplay(problem) || !around.Connect(problem)) {
    std::fprintf(stderr, "paletki: %s\n", problem.c_str());
    return 1;
  }
  if (!room->link.empty()) {
    platform::posix::WriteStandardOutput(room->link + "\n");
    around.SetLink(room->link);
  }
  static online::Session session(around, room->entry);
  around.Attach(session);
  if (recording != nullptr)
    around.SetFollower([recording](online::Session& followed) { recording->Follow(followed); });
  around.StatusChanged();
  around.WaitForStart();
  static online::OnlinePlay play(session, around, console);
  around.Attach(play);
  platform::InstallPlatform(console, surface);
  MainProgram();
  return 0;
}

}  // namespace programs
