/*
 * Carries messages between the game's threads and a libwebsockets connection that a thread of its
 * own serves. Calls from the game change the requests under mutex_ and wake that thread with
 * lws_cancel_service; TakeRequests turns them into library calls, and the library's callbacks put
 * events in a queue for TakeEvents. Each Open or Drop raises the number wanted_, and events carry
 * the number of their connection, so those of an abandoned one are filtered out. Start must
 * succeed before Open, since the requests need context_.
 */
#include "online/live/RelayConnection.h"

#include <libwebsockets.h>
#include <signal.h>

#include <chrono>
#include <utility>

namespace online::live {
namespace {

constexpr std::size_t ReceiveBufferBytes = 4096;
constexpr std::uint16_t PingAfterSeconds = 3;

lws_protocols protocols[2] = {};
// After 3 seconds without proof that the peer is alive a ping goes out; after HangUpSeconds
// without it the library closes the connection.
const lws_retry_bo_t idlePolicy = {nullptr, 0, 0, PingAfterSeconds, RelayConnection::HangUpSeconds, 0};

// The host to connect to: an IPv6 address without its brackets.
std::string ConnectHost(const std::string& host) {
  // "[::1]" has 5 characters, so substr(1, 3) gives "::1".
  return host.size() > 2 && host.front() == '[' ? host.substr(1, host.size() - 2) : host;
}

}  // namespace

// The later members read address_, not the moved-from parameter, so address_ must stay declared
// before them.
RelayConnection::RelayConnection(WebAddress address, std::function<void()> wake)
    : address_(std::move(address)),
      pathAndQuery_(address_.path + (address_.query.empty() ? "" : "?" + address_.query)),
      hostHeader_(Authority(address_)),
      wake_(std::move(wake)) {}

RelayConnection::~RelayConnection() {
  if (context_ == nullptr) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Wakes lws_service so that the thread sees stopping_. The thread must be joined before the
  // context it uses is destroyed.
  lws_cancel_service(context_);
  if (thread_.joinable()) thread_.join();
  lws_context_destroy(context_);
}

bool RelayConnection::Start(std::string& problem) {
  // Its own log lines would reach the terminal among the game's: the game says what matters.
  lws_set_log_level(0, nullptr);
  protocols[0].name = "paletki-relay";
  protocols[0].callback = [](lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t length) {
    return Callback(wsi, static_cast<int>(reason), in, length);
  };
  protocols[0].rx_buffer_size = ReceiveBufferBytes;
  lws_context_creation_info info{};
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.protocols = protocols;
  // Callback finds its object again through this pointer.
  info.user = this;
  info.timeout_secs = ConnectSeconds;
  info.connect_timeout_secs = ConnectSeconds;
  info.fd_limit_per_thread = 16;
  if (address_.secure) info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
  if (!authoritiesFile_.empty()) info.client_ssl_ca_filepath = authoritiesFile_.c_str();
  context_ = lws_create_context(&info);
  if (context_ == nullptr) {
    problem = "libwebsockets could not start";
    return false;
  }
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void RelayConnection::Open() {
  {
    const std::lock_guard lock(mutex_);
    DropLocked();
    // Set after DropLocked, which clears it.
    wantOpen_ = true;
  }
  lws_cancel_service(context_);
}

void RelayConnection::Drop() {
  {
    const std::lock_guard lock(mutex_);
    DropLocked();
  }
  lws_cancel_service(context_);
}

// Raising wanted_ does the drop: events already queued under the old number no longer match, and
// TakeRequests sees that serving_ differs and closes the old connection on its own thread.
void RelayConnection::DropLocked() {
  ++wanted_;
  wantOpen_ = false;
  open_ = false;
  unsent_.clear();
  unsentBytes_ = 0;
}

void RelayConnection::Send(const Bytes& message) {
  {
    const std::lock_guard lock(mutex_);
    if (!open_ || finishing_) return;
    if (unsentBytes_ + message.size() > MaxUnsentBytes) {
      // The relay takes less than the game sends: the connection is as good as lost.
      DropLocked();
      // Queued under the number DropLocked has just raised, or TakeEvents would discard it. wake_
      // runs with mutex_ held, so it must not call back into this object.
      events_.emplace_back(wanted_, Event{Event::Kind::Closed, {}});
      wake_();
    } else {
      unsent_.push_back(message);
      unsentBytes_ += message.size();
    }
  }
  lws_cancel_service(context_);
}

std::vector<RelayConnection::Event> RelayConnection::TakeEvents() {
  const std::lock_guard lock(mutex_);
  std::vector<Event> taken;
  for (auto& [connection, event] : events_) {
    if (connection == wanted_) taken.push_back(std::move(event));
  }
  events_.clear();
  return taken;
}

// Setting finishing_ makes Send refuse more; Writeable empties unsent_ and then closes, and Closed
// clears wsi_, which ends the wait. When the timeout runs out first, it returns with the
// connection as it is.
void RelayConnection::Finish(platform::host::Nanoseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!open_) return;
  finishing_ = true;
  lock.unlock();
  lws_cancel_service(context_);
  lock.lock();
  changed_.wait_for(lock, std::chrono::nanoseconds(timeout), [this] { return wsi_ == nullptr; });
}

// The caller holds mutex_. With 4096 events waiting, the next one is not added: the whole queue
// gives way to a single Closed, under the newly raised number so that it still gets through.
void RelayConnection::Post(Event event) {
  if (events_.size() >= MaxWaitingEvents) {
    // The game does not keep up with what arrives (it takes everything at every look): the
    // connection is given up, as a lost one, rather than held in memory without bound.
    events_.clear();
    DropLocked();
    events_.emplace_back(wanted_, Event{Event::Kind::Closed, {}});
  } else {
    events_.emplace_back(serving_, std::move(event));
  }
  wake_();
}

// --- The connection's thread ---

void RelayConnection::Serve() {
  // The program's signals are the game's to take.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  for (;;) {
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    TakeRequests();
    lws_service(context_, 0);
  }
}

// Decides under the lock but calls the library after releasing it, because Connect and the
// callbacks lock mutex_ themselves. Requests made between two passes merge: with serving_ at 1,
// two Opens raise wanted_ to 3, and one drop and one Connect follow.
void RelayConnection::TakeRequests() {
  lws* dropped = nullptr;
  lws* writeable = nullptr;
  bool connect = false;
  {
    const std::lock_guard lock(mutex_);
    if (serving_ != wanted_) {
      dropped = wsi_;
      // From here on the dropped connection's callbacks fail their comparison with wsi_ and change
      // nothing.
      wsi_ = nullptr;
      partial_.clear();
      serving_ = wanted_;
      connect = wantOpen_;
      changed_.notify_all();
    }
    if (wsi_ != nullptr && open_ && (!unsent_.empty() || finishing_)) writeable = wsi_;
  }
  // Asks the library to close it from its service loop rather than inside this call.
  if (dropped != nullptr) lws_set_timeout(dropped, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
  if (connect) Connect();
  if (writeable != nullptr) lws_callback_on_writable(writeable);
}

void RelayConnection::Connect() {
  const std::string host = ConnectHost(address_.host);
  lws_client_connect_info info{};
  info.context = context_;
  info.address = host.c_str();
  // Port 0 stands for the scheme's own: 443 when secure, else 80.
  info.port = address_.port != 0 ? address_.port : (address_.secure ? 443 : 80);
  info.ssl_connection = address_.secure ? LCCSCF_USE_SSL : 0;
  info.path = pathAndQuery_.c_str();
  info.host = hostHeader_.c_str();
  info.origin = hostHeader_.c_str();
  info.local_protocol_name = protocols[0].name;
  info.retry_and_idle_policy = &idlePolicy;
  lws* made = nullptr;
  info.pwsi = &made;
  {
    const std::lock_guard lock(mutex_);
    // Until the call returns, wsi_ cannot hold the new connection, so Closed could not recognise
    // it. While connecting_ is set, Closed just notes the failure, and a single Closed event is
    // posted below.
    connecting_ = true;
    attemptFailed_ = false;
  }
  // It may fail at once, and say so through the callback before it returns.
  lws* const result = lws_client_connect_via_info(&info);
  const std::lock_guard lock(mutex_);
  connecting_ = false;
  if (result == nullptr || attemptFailed_) {
    Post({Event::Kind::Closed, {}});
  } else {
    wsi_ = result;
  }
}

// Runs on the thread inside lws_service, or inside lws_client_connect_via_info. Returning -1 tells
// the library to close that connection.
int RelayConnection::Callback(lws* wsi, int reason, void* in, std::size_t length) {
  auto* self = static_cast<RelayConnection*>(lws_context_user(lws_get_context(wsi)));
  switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED: {
      const std::lock_guard lock(self->mutex_);
      if (wsi != self->wsi_) return -1;
      self->open_ = true;
      self->Post({Event::Kind::Opened, {}});
      return 0;
    }
    case LWS_CALLBACK_CLIENT_RECEIVE:
      return self->Received(wsi, static_cast<const std::uint8_t*>(in), length);
    case LWS_CALLBACK_CLIENT_WRITEABLE:
      return self->Writeable(wsi);
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
    case LWS_CALLBACK_CLIENT_CLOSED:
      self->Closed(wsi);
      return 0;
    default:
      return 0;
  }
}

void RelayConnection::Closed(lws* wsi) {
  const std::lock_guard lock(mutex_);
  if (connecting_) {
    attemptFailed_ = true;
    return;
  }
  // Passes over a dropped connection, and one that Received has already reported as closed, so the
  // game gets no second Closed.
  if (wsi != wsi_) return;
  wsi_ = nullptr;
  open_ = false;
  partial_.clear();
  unsent_.clear();
  unsentBytes_ = 0;
  Post({Event::Kind::Closed, {}});
  changed_.notify_all();
}

int RelayConnection::Received(lws* wsi, const std::uint8_t* bytes, std::size_t length) {
  const std::lock_guard lock(mutex_);
  if (wsi != wsi_) return -1;
  // Checked before the bytes are appended, so partial_ cannot outgrow MaxMessageBytes.
  if (!lws_frame_is_binary(wsi) || partial_.size() + length > MaxMessageBytes) {
    // Not a message of the relay's: the connection is closed as a lost one.
    wsi_ = nullptr;
    open_ = false;
    partial_.clear();
    Post({Event::Kind::Closed, {}});
    changed_.notify_all();
    return -1;
  }
  partial_.insert(partial_.end(), bytes, bytes + length);
  // A message is whole when its last frame has arrived with no payload outstanding; a frame may
  // come in several calls.
  if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
    Post({Event::Kind::Message, std::move(partial_)});
    partial_.clear();
  }
  return 0;
}

// Writes one message per callback, as the library expects, and asks for another callback while
// more waits. When finishing, that extra callback finds unsent_ empty and closes with a normal
// status.
int RelayConnection::Writeable(lws* wsi) {
  Bytes message;
  bool more = false;
  {
    const std::lock_guard lock(mutex_);
    if (wsi != wsi_) return -1;
    if (unsent_.empty()) {
      if (!finishing_) return 0;
      lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
      return -1;
    }
    message = std::move(unsent_.front());
    unsent_.pop_front();
    unsentBytes_ -= message.size();
    more = !unsent_.empty() || finishing_;
  }
  // lws_write puts the frame's header into the LWS_PRE bytes before the payload, so they must
  // belong to the buffer.
  std::vector<unsigned char> buffer(LWS_PRE + message.size());
  std::copy(message.begin(), message.end(), buffer.begin() + LWS_PRE);
  if (lws_write(wsi, buffer.data() + LWS_PRE, message.size(), LWS_WRITE_BINARY) <
      static_cast<int>(message.size()))
    return -1;
  if (more) lws_callback_on_writable(wsi);
  return 0;
}

}  // namespace online::live
