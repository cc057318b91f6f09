#include "programs/LiveOnline.h"

#include <cstdio>
#include <string>
#include <variant>

#include "online/OnlineConsole.h"
#include "online/Session.h"
#include "online/live/LiveRoom.h"
#include "online/live/RoomLink.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/posix/Process.h"
#include "platform/posix/Signals.h"
#include "programs/Quoting.h"
#include "shell/MainProgram.h"

namespace programs {
namespace {

// Where ./play-web.sh --port 8765 serves the site and the relay.
constexpr std::string_view DefaultSite = "http://127.0.0.1:8765/";

// The room to go to and the relay's address, with the room in its query.
struct Room {
  online::Entry entry;
  online::live::WebAddress relay;
  std::string link;  // a new room's, to be sent to the other player
};

template <typename Value>
const Value* Read(const online::live::Parsed<Value>& parsed, std::string_view what, std::string_view text) {
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "paletki: %s %s is refused: %s\n", std::string(what).c_str(),
                 QuotedForMessage(text).c_str(), problem->c_str());
    return nullptr;
  }
  return &std::get<Value>(parsed);
}

std::optional<Room> ReadRoom(const LiveOptions& options) {
  Room room{{online::RoomCode::FromRandomBits({}), false, {}, false}, {}, {}};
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
    room.entry.code = online::live::NewRoomCode();
    room.entry.create = true;
    room.link = online::live::LinkText(site, room.entry.code);
  }
  if (options.relay.empty()) {
    room.relay = online::live::RelayOfSite(site);
  } else {
    const auto parsed = online::live::ParseRelayAddress(options.relay);
    const online::live::WebAddress* relay = Read(parsed, "the relay's address", options.relay);
    if (relay == nullptr) return std::nullopt;
    room.relay = *relay;
  }
  room.relay.query = "room=" + std::string(room.entry.code.Text());
  return room;
}

}  // namespace

int PlayOnline(const LiveOptions& options, LiveRecording* recording) {
  const std::optional<Room> room = ReadRoom(options);
  if (!room) return UsageExitCode;
  platform::posix::InstallSignalHandlers();
  // SIGTERM, SIGHUP and SIGQUIT let the room be left, and the recording end, first.
  platform::posix::DeferTermination();
  platform::posix::DeferQuit();
  static platform::Surface surface;
  static online::live::LiveRoom around(surface.Frame(), room->relay);
  around.SetScaling(options.integerScale ? platform::host::Scaling::WholeFactor
                                         : platform::host::Scaling::Fill);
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
  while (!session.Started()) {
    if (session.GetStatus().ended) around.Stop(-1);
    around.WaitUntil(around.Now() + online::OnlineConsole::LongestBlock);
  }
  static online::OnlineConsole console(session, around, surface.Frame());
  around.Attach(console);
  platform::InstallPlatform(console, surface);
  MainProgram();
  return 0;
}

}  // namespace programs
