#include "online/web/OnlinePage.h"

#include <emscripten.h>
#include <emscripten/console.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "online/Notices.h"
#include "online/web/OnlineImports.h"
#include "platform/recording/ScriptLines.h"
#include "platform/web/PageImports.h"

namespace online::web {
namespace {

OnlinePage* page = nullptr;
std::array<std::uint8_t, MaxMessageBytes> received;
// The room's timeline as a runner script, written as the lockstep lets each input through
// and handed to the page (which keeps it, js/online.js) in pieces: the game's memory has no
// room for a long room's script (a room's 4 MiB of keys can take 26 MB of script).
std::string timelineUnsent;
constexpr std::size_t TimelinePiece = 64 << 10;
std::uint64_t timelineLast = 0;  // the time of its last input

void SendTimeline() {
  if (timelineUnsent.empty()) return;
  paletki_online_timeline_lines(timelineUnsent.data(), static_cast<int>(timelineUnsent.size()));
  timelineUnsent.clear();
}
std::size_t mostPending = 0;     // the most inputs held not yet delivered to the game (tests)

// Takes exactly 32 lower-case digits, the high one of each pair first: "1f" gives 1 * 16 + 15 =
// 31. Upper case is refused.
std::optional<Token> ParseToken(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  Token token{};
  for (std::size_t i = 0; i < token.size(); ++i) {
    unsigned value = 0;
    for (char c : hex.substr(2 * i, 2)) {
      const auto digit = std::string_view("0123456789abcdef").find(c);
      if (digit == std::string_view::npos) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    token[i] = static_cast<std::uint8_t>(value);
  }
  return token;
}

std::optional<Entry> ParseEntry(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view how = argv[0];
  const std::optional<RoomCode> code = RoomCode::Parse(argv[1]);
  if (!code || (how != "create" && how != "join")) return std::nullopt;
  Entry entry{*code, how == "create", {}, false};
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "watch") {
      entry.watchOnly = true;
    } else if (word == "paired") {
      entry.paired = true;
    } else if (const std::optional<Token> token = ParseToken(word)) {
      entry.token = *token;
    } else {
      return std::nullopt;
    }
  }
  return entry;
}

}  // namespace

platform::host::Nanoseconds OnlinePage::Now() {
  return platform::web::PageHost::Now();
}

std::uint32_t OnlinePage::TimeOfDay() {
  return static_cast<std::uint32_t>(paletki_time_of_day());
}

void OnlinePage::TakeIn() {
  SendTimeline();
  // What the page holds back while the game had enough to go on with.
  paletki_online_take_in();
}

void OnlinePage::Send(const Bytes& message) {
  paletki_online_send(message.data(), static_cast<int>(message.size()));
}

void OnlinePage::LastWords() {
  SendTimeline();
}

void OnlinePage::RoomEnded() {
  // A room that stopped the game: the replay stops where it did, the rule that fired beside.
  if (session_ != nullptr && session_->Started() && session_->Stopped() && session_->StoppedTime()) {
    timelineUnsent += platform::recording::EndLine(std::max(*session_->StoppedTime(), timelineLast),
                                                   "the room ended: " + session_->GetStatus().reason);
  }
  SendTimeline();
  console_.Page().SuspendForGood();
}

void OnlinePage::StatusChanged() {
  paletki_online_status(PageView(session_->GetStatus()).c_str());
}

bool OnlinePage::ReadyForMore() const {
  return session_ == nullptr || session_->ReadyForMore(play_ == nullptr ? 0 : play_->InputsAhead());
}

platform::web::WebConsole* StartInRoom(int argc, char** argv, const platform::FrameBuffer& screen) {
  const std::optional<Entry> entry = ParseEntry(argc, argv);
  if (!entry) {
    emscripten_console_warn("paletki: the online arguments are not create CODE or join CODE [TOKEN] [watch] [paired]");
    return nullptr;
  }
  // The game plays on the page's console as the local game does, its timeline shared with
  // the room once it starts.
  static platform::web::WebConsole console(screen, std::nullopt, false);
  static OnlinePage around(console);
  static Session session(around, *entry);
  page = &around;
  around.Attach(session);
  session.FollowTimeline([](const platform::TimedInput& input) {
    timelineUnsent += platform::recording::InputLines(input);
    timelineLast = input.time;
    if (timelineUnsent.size() >= TimelinePiece) SendTimeline();
  });
  platform::web::AttachToPage(console);
  around.StatusChanged();
  paletki_online_open(std::string(entry->code.Text()).c_str());
  while (!session.Started()) {
    if (session.GetStatus().ended) around.RoomEnded();
    console.Page().Suspend(around.Now() + platform::host::HostConsole::LongestBlock, true);
  }
  timelineUnsent = platform::recording::RecordingHeader(session.GetStart().clock) + timelineUnsent;
  SendTimeline();
  static OnlinePlay play(session, around, console);
  around.Attach(play);
  console.PlayKeys();
  return &console;
}

}  // namespace online::web

using online::web::page;

extern "C" {

// Where the page writes a message that arrived, before paletki_online_receive.
EMSCRIPTEN_KEEPALIVE std::uint8_t* paletki_online_buffer() {
  return online::web::received.data();
}

// Whether the game takes another message now (the page holds it back, else).
EMSCRIPTEN_KEEPALIVE int paletki_online_ready() {
  return page == nullptr || page->ReadyForMore() ? 1 : 0;
}

// The page held more from the relay than a room can bring: the room ends here.
EMSCRIPTEN_KEEPALIVE void paletki_online_overrun() {
  if (page != nullptr && page->AttachedSession() != nullptr) page->AttachedSession()->Overrun();
}

EMSCRIPTEN_KEEPALIVE void paletki_online_receive(int length) {
  if (page == nullptr || page->AttachedSession() == nullptr || length < 0 ||
      static_cast<std::size_t>(length) > online::web::received.size())
    return;
  page->AttachedSession()->Receive({online::web::received.data(), static_cast<std::size_t>(length)});
  const online::OnlinePlay* play = page->AttachedPlay();
  online::web::mostPending =
      std::max(online::web::mostPending,
               page->AttachedSession()->InputsWaiting() + (play == nullptr ? 0 : play->InputsAhead()));
}

// For the tests: the most inputs the page held at once, received and not yet delivered.
EMSCRIPTEN_KEEPALIVE int paletki_online_most_pending() {
  return static_cast<int>(online::web::mostPending);
}

EMSCRIPTEN_KEEPALIVE void paletki_online_connected() {
  if (page != nullptr && page->AttachedSession() != nullptr) page->AttachedSession()->Connected();
}

EMSCRIPTEN_KEEPALIVE void paletki_online_disconnected() {
  if (page != nullptr && page->AttachedSession() != nullptr) page->AttachedSession()->Disconnected();
}

// The player leaves the room (the page's button).
EMSCRIPTEN_KEEPALIVE void paletki_online_leave() {
  if (page != nullptr && page->AttachedSession() != nullptr) page->AttachedSession()->LeaveRoom();
}

// The connection did not come back in time.
EMSCRIPTEN_KEEPALIVE void paletki_online_gave_up() {
  if (page != nullptr && page->AttachedSession() != nullptr) page->AttachedSession()->GaveUp();
}

// For the tests: whether the game waits for a key nobody has typed yet.
EMSCRIPTEN_KEEPALIVE int paletki_online_waiting_for_key() {
  return page != nullptr && page->AttachedPlay() != nullptr && page->AttachedPlay()->Console().WaitingForKey()
             ? 1
             : 0;
}

// For the tests: the game's clock, ms (-1 before the start).
EMSCRIPTEN_KEEPALIVE double paletki_online_game_time() {
  return page != nullptr && page->AttachedPlay() != nullptr
             ? static_cast<double>(page->AttachedPlay()->Console().GameTime())
             : -1.0;
}

// For the tests: this side's picture hashes so far, as text, one "TIME VERSION HASH" a line,
// and the game's timeline as a runner script.
EMSCRIPTEN_KEEPALIVE const char* paletki_online_pictures() {
  static std::string text;
  text.clear();
  if (page == nullptr || page->AttachedSession() == nullptr) return "";
  for (const online::PictureHash& hash : page->AttachedSession()->OwnPictures()) {
    text += std::to_string(hash.time) + " " + std::to_string(hash.version) + " ";
    // Sixteen digits, highest first, leading zeros kept: 0x1f becomes 000000000000001f.
    for (int shift = 60; shift >= 0; shift -= 4)
      text.push_back("0123456789abcdef"[(hash.hash >> shift) & 15]);
    text += "\n";
  }
  return text.c_str();
}

// The page's recording is the room's timeline, which the page keeps (js/online.js): the
// game holds none of it.
EMSCRIPTEN_KEEPALIVE const char* paletki_recording() {
  return "";
}

EMSCRIPTEN_KEEPALIVE int paletki_recording_length() {
  return 0;
}
}
