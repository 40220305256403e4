#include "platform/linux/single_instance/handoff_server.hpp"

#include <glib-unix.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/single_instance/unix_socket.hpp"

namespace stillwander::platform {

namespace {

// Far more than the starts that can happen at once. A start turned away for it sees its
// connection end unanswered and tries again.
constexpr std::size_t kMaxOpenConnections = 32;
// A client writes its whole message at once; one that takes longer is not a start of ours.
constexpr guint kMessageTimeoutMs = 2000;

}  // namespace

HandoffServer::HandoffServer(int listening, OnHandoff on_handoff)
    : listening_(listening),
      on_handoff_(std::move(on_handoff)),
      incoming_(g_unix_fd_add(listening, G_IO_IN, &HandoffServer::on_incoming, this)) {}

gboolean HandoffServer::on_incoming(gint, GIOCondition, gpointer self) noexcept {
  guarded("handoff accept", [self] { static_cast<HandoffServer*>(self)->accept_waiting(); });
  return G_SOURCE_CONTINUE;
}

void HandoffServer::accept_waiting() {
  for (;;) {
    FileDescriptor socket(::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!socket) return;  // nothing more waiting (or a client that gave up already)
    const auto uid = peer_uid(socket.get());
    if (!uid || *uid != ::getuid() || connections_.size() >= kMaxOpenConnections) continue;  // closed unheard
    Connection& connection = connections_.emplace_back(this, std::move(socket));
    connection.readable =
        SourceId(g_unix_fd_add(connection.socket.get(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                               &HandoffServer::on_readable, &connection));
    connection.expiry = SourceId(g_timeout_add(kMessageTimeoutMs, &HandoffServer::on_expired, &connection));
  }
}

gboolean HandoffServer::on_readable(gint, GIOCondition, gpointer data) noexcept {
  auto& connection = *static_cast<Connection*>(data);
  const bool done = guarded("handoff read", true, [&connection] { return connection.server->read_from(connection); });
  if (!done) return G_SOURCE_CONTINUE;
  connection.readable.ended();
  connection.server->drop(connection);
  return G_SOURCE_REMOVE;
}

gboolean HandoffServer::on_expired(gpointer data) noexcept {
  auto& connection = *static_cast<Connection*>(data);
  connection.expiry.ended();
  connection.server->drop(connection);
  return G_SOURCE_REMOVE;
}

bool HandoffServer::read_from(Connection& connection) {
  std::array<char, 4096> piece;
  for (;;) {
    const ssize_t got = ::recv(connection.socket.get(), piece.data(), piece.size(), 0);
    if (got == 0) return true;  // the client left before its message was whole
    if (got < 0) return errno != EAGAIN && errno != EINTR;
    switch (connection.reader.feed(std::string_view(piece.data(), static_cast<std::size_t>(got)))) {
      case HandoffMessageReader::State::incomplete: continue;
      case HandoffMessageReader::State::too_large:
        ::send(connection.socket.get(), encode_answer(kAnswerRefused).data(), kAnswerSize, MSG_NOSIGNAL);
        return true;
      case HandoffMessageReader::State::complete: {
        if (const auto handoff = handoff_in(connection.reader.message())) on_handoff_(*handoff);
        // The answer says "handled": the sender has been waiting for it and may end now.
        ::send(connection.socket.get(), encode_answer(kAnswerHandled).data(), kAnswerSize, MSG_NOSIGNAL);
        return true;
      }
    }
  }
}

void HandoffServer::drop(Connection& connection) {
  const auto found =
      std::ranges::find_if(connections_, [&connection](const Connection& open) { return &open == &connection; });
  connections_.erase(found);
}

}  // namespace stillwander::platform
