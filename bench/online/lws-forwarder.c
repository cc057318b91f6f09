/* The floor for a relay in C on Debian's libwebsockets, beside forwarder.js (the floor for
 * Node.js and ws): it checks nothing and keeps nothing, and only passes each message to the
 * others of its room, after the least of a handshake (a Welcome to a Create or Join, a Peer
 * to the creator at a Join), so that bench/online/load.js's simulated players can open
 * rooms on it as on the relay. One thread, one lws event loop. A benchmark's prototype:
 * nothing of the game runs it.
 *   lws-forwarder [--batch | --direct] [--loop poll|ev|uv]
 * By default a frame waits for its connection's turn to write (lws asks the loop to be told
 * when the socket takes more), and goes out in a write of its own, as lws writes them.
 * --batch: each connection's frames waiting at its turn go out in one write (the frames made
 * here, written raw). --direct: a frame is written at once where nothing waits before it,
 * as Node's ws does (lws keeps what the socket does not take), without the turn's
 * changes to the loop.
 * --loop: lws's own poll() loop (the default), or libev's or libuv's (epoll). */
#include <libwebsockets.h>

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
  Version = 2,
  MaxMessageBytes = 2048,
  CodeLength = 16,
  TypeJoin = 2,
  TypeWelcome = 16,
  TypePeer = 17,
  MembersMost = 16,
  RoomSlots = 1 << 14,
  QueueFirstBytes = 4096,
  // A connection that does not read what it is sent is let go beyond this.
  QueueMostBytes = 256 * 1024,
  BatchMostBytes = 64 * 1024,
};

struct room {
  char code[CodeLength];
  int used;
  int members;
  struct lws *member[MembersMost];
};

/* What lws keeps for each connection. */
struct connection {
  struct room *room;
  unsigned char message[MaxMessageBytes];
  size_t received;
  int too_long;
  // Frames to send, each with its WebSocket header, from queue[start] to queue[end].
  unsigned char *queue;
  size_t start, end, capacity;
  int doomed;
};

static struct room rooms[RoomSlots];
static int batch;
static int direct;
static unsigned char scratch[LWS_PRE + BatchMostBytes];

static size_t slot_of(const char *code) {
  size_t hash = 1469598103934665603u;
  for (int i = 0; i < CodeLength; ++i) hash = (hash ^ (unsigned char)code[i]) * 1099511628211u;
  return hash & (RoomSlots - 1);
}

/* The room of a code, opened if there is none; NULL when every slot is taken. */
static struct room *room_of(const char *code) {
  size_t slot = slot_of(code);
  struct room *free_slot = NULL;
  for (size_t probe = 0; probe < RoomSlots; ++probe, slot = (slot + 1) & (RoomSlots - 1)) {
    struct room *room = &rooms[slot];
    if (room->used == 0) {
      if (free_slot == NULL) free_slot = room;
      // Never used: the code is nowhere further on.
      if (room->members == 0 && room->code[0] == 0) break;
      continue;
    }
    if (memcmp(room->code, code, CodeLength) == 0) return room;
  }
  if (free_slot == NULL) return NULL;
  memcpy(free_slot->code, code, CodeLength);
  free_slot->used = 1;
  free_slot->members = 0;
  return free_slot;
}

static void leave(struct lws *wsi, struct connection *connection) {
  struct room *room = connection->room;
  if (room == NULL) return;
  for (int i = 0; i < room->members; ++i) {
    if (room->member[i] != wsi) continue;
    memmove(&room->member[i], &room->member[i + 1], (size_t)(room->members - i - 1) * sizeof room->member[0]);
    --room->members;
    break;
  }
  // The code stays (code[0] != 0) so that the codes after it are still found.
  if (room->members == 0) room->used = 0;
  connection->room = NULL;
}

/* A frame of `length` bytes at the end of a connection's queue, and its turn to write asked for. */
static void send_frame(struct lws *wsi, const unsigned char *payload, size_t length) {
  struct connection *connection = lws_wsi_user(wsi);
  if (connection->doomed) return;
  if (direct && connection->end == connection->start && !lws_partial_buffered(wsi)) {
    memcpy(scratch + LWS_PRE, payload, length);
    // What the socket does not take lws keeps, and writes before this connection's next turn.
    if (lws_write(wsi, scratch + LWS_PRE, length, LWS_WRITE_BINARY) < (int)length) {
      connection->doomed = 1;
      lws_callback_on_writable(wsi);
    }
    return;
  }
  size_t header = length < 126 ? 2 : 4;
  if (connection->end + header + length > connection->capacity) {
    memmove(connection->queue, connection->queue + connection->start, connection->end - connection->start);
    connection->end -= connection->start;
    connection->start = 0;
    size_t capacity = connection->capacity ? connection->capacity : QueueFirstBytes;
    while (connection->end + header + length > capacity) capacity *= 2;
    if (capacity > QueueMostBytes) {
      connection->doomed = 1;
      lws_callback_on_writable(wsi);
      return;
    }
    if (capacity != connection->capacity) {
      unsigned char *grown = realloc(connection->queue, capacity);
      if (grown == NULL) {
        connection->doomed = 1;
        lws_callback_on_writable(wsi);
        return;
      }
      connection->queue = grown;
      connection->capacity = capacity;
    }
  }
  unsigned char *at = connection->queue + connection->end;
  at[0] = 0x82;  // final, binary
  if (header == 2) {
    at[1] = (unsigned char)length;
  } else {
    at[1] = 126;
    at[2] = (unsigned char)(length >> 8);
    at[3] = (unsigned char)length;
  }
  memcpy(at + header, payload, length);
  connection->end += header + length;
  lws_callback_on_writable(wsi);
}

/* A message whole: the first one finds the room, the others go to its other members. */
static int on_message(struct lws *wsi, struct connection *connection) {
  const unsigned char *message = connection->message;
  size_t length = connection->received;
  if (connection->room == NULL) {
    if (length < 2 + CodeLength) return -1;
    struct room *room = room_of((const char *)message + 2);
    if (room == NULL || room->members == MembersMost) return -1;
    room->member[room->members++] = wsi;
    connection->room = room;
    unsigned char welcome[2 + CodeLength + 1 + 16 + 2 + 8] = {Version, TypeWelcome};
    memcpy(welcome + 2, message + 2, CodeLength);
    welcome[18] = (unsigned char)(room->members - 1);
    welcome[35] = room->members > 1;
    send_frame(wsi, welcome, sizeof welcome);
    if (message[1] == TypeJoin && room->members > 1) {
      const unsigned char peer[] = {Version, TypePeer, 1, 0};
      send_frame(room->member[0], peer, sizeof peer);
    }
    return 0;
  }
  struct room *room = connection->room;
  for (int i = 0; i < room->members; ++i) {
    if (room->member[i] != wsi) send_frame(room->member[i], message, length);
  }
  return 0;
}

/* A connection's turn to write: one frame as lws writes it, or with --batch every frame
 * waiting (up to BatchMostBytes) in one raw write. */
static int on_writable(struct lws *wsi, struct connection *connection) {
  if (connection->doomed) return -1;
  size_t waiting = connection->end - connection->start;
  if (waiting == 0) return 0;
  const unsigned char *at = connection->queue + connection->start;
  if (batch) {
    size_t take = 0;
    while (take < waiting) {
      size_t length = at[take + 1] < 126 ? at[take + 1] : ((size_t)at[take + 2] << 8 | at[take + 3]);
      size_t whole = (at[take + 1] < 126 ? 2 : 4) + length;
      if (take + whole > BatchMostBytes) break;
      take += whole;
    }
    memcpy(scratch + LWS_PRE, at, take);
    if (lws_write(wsi, scratch + LWS_PRE, take, LWS_WRITE_RAW) < (int)take) return -1;
    connection->start += take;
  } else {
    size_t header = at[1] < 126 ? 2 : 4;
    size_t length = header == 2 ? at[1] : ((size_t)at[2] << 8 | at[3]);
    memcpy(scratch + LWS_PRE, at + header, length);
    if (lws_write(wsi, scratch + LWS_PRE, length, LWS_WRITE_BINARY) < (int)length) return -1;
    connection->start += header + length;
  }
  if (connection->start == connection->end) connection->start = connection->end = 0;
  else lws_callback_on_writable(wsi);
  return 0;
}

static int callback(struct lws *wsi, enum lws_callback_reasons reason, void *user, void *in, size_t length) {
  struct connection *connection = user;
  switch (reason) {
  case LWS_CALLBACK_ESTABLISHED:
    memset(connection, 0, sizeof *connection);
    return 0;
  case LWS_CALLBACK_RECEIVE:
    if (lws_is_first_fragment(wsi)) {
      connection->received = 0;
      connection->too_long = 0;
    }
    if (connection->received + length > MaxMessageBytes) connection->too_long = 1;
    else memcpy(connection->message + connection->received, in, length);
    connection->received += length;
    if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) > 0) return 0;
    if (connection->too_long) return -1;
    return on_message(wsi, connection);
  case LWS_CALLBACK_SERVER_WRITEABLE:
    return on_writable(wsi, connection);
  case LWS_CALLBACK_CLOSED:
    leave(wsi, connection);
    free(connection->queue);
    connection->queue = NULL;
    return 0;
  default:
    return lws_callback_http_dummy(wsi, reason, user, in, length);
  }
}

static const struct lws_protocols protocols[] = {
  {"paletki", callback, sizeof(struct connection), 4096, 0, NULL, 0},
  {NULL, NULL, 0, 0, 0, NULL, 0},
};

int main(int argc, char **argv) {
  uint64_t loop = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--batch") == 0) {
      batch = 1;
    } else if (strcmp(argv[i], "--direct") == 0) {
      direct = 1;
    } else if (strcmp(argv[i], "--loop") == 0 && i + 1 < argc) {
      const char *name = argv[++i];
      if (strcmp(name, "ev") == 0) loop = LWS_SERVER_OPTION_LIBEV;
      else if (strcmp(name, "uv") == 0) loop = LWS_SERVER_OPTION_LIBUV;
      else if (strcmp(name, "poll") != 0) goto usage;
    } else {
      goto usage;
    }
  }
  lws_set_log_level(LLL_ERR | LLL_WARN, NULL);
  struct lws_context_creation_info info;
  memset(&info, 0, sizeof info);
  info.port = 0;
  info.iface = "127.0.0.1";
  info.protocols = protocols;
  info.options = LWS_SERVER_OPTION_DISABLE_IPV6 | loop;
  info.count_threads = 1;
  info.fd_limit_per_thread = 8192;
  struct lws_context *context = lws_create_context(&info);
  if (context == NULL) {
    fprintf(stderr, "lws forwarder: no context (the event library not loaded?)\n");
    return 1;
  }
  struct lws_vhost *vhost = lws_get_vhost_by_name(context, "default");
  if (vhost == NULL) {
    fprintf(stderr, "lws forwarder: no vhost\n");
    return 1;
  }
  printf("lws forwarder at http://127.0.0.1:%d/\n", lws_get_vhost_listen_port(vhost));
  fflush(stdout);
  // SIGTERM ends it as it is: there is nothing to keep. Under libev or libuv one call runs
  // the loop till it stops.
  signal(SIGPIPE, SIG_IGN);
  while (lws_service(context, 0) >= 0 && loop == 0) {
  }
  lws_context_destroy(context);
  return 1;
usage:
  fprintf(stderr, "usage: lws-forwarder [--batch | --direct] [--loop poll|ev|uv]\n");
  return 2;
}
