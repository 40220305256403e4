/*
 * Makes, connects and drives non-blocking Unix stream sockets named by a path. listen_at and
 * connect_to build the address first and then open the socket; send_all and receive_exactly try
 * the call at once and sleep in wait_ready only when it cannot go on. One absolute deadline covers
 * a whole transfer, so data arriving in small pieces does not restart the wait. Setup failures
 * come back as text, transfer failures as false or a short string.
 */
#include "platform/linux/single_instance/unix_socket.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace stillwander::platform {

namespace {

// Reads errno, so it has to run straight after the failing call, before another call can overwrite
// it.
std::string system_error(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::expected<sockaddr_un, std::string> address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // The closing NUL needs a place too: with Linux's 108-byte sun_path, a path of 107 bytes passes
  // and one of 108 is refused.
  if (text.size() >= sizeof(address.sun_path))
    return std::unexpected("the socket path " + text + " is longer than the system allows (" +
                           std::to_string(sizeof(address.sun_path) - 1) + " bytes)");
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

FileDescriptor new_socket() { return FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)); }

// Waits until `connection` is ready for `events` or the deadline passes.
bool wait_ready(int connection, short events, Clock::time_point deadline) {
  for (;;) {
    // Rounded up, so 0.4 ms left still polls for 1 ms instead of counting as expired. Worked out
    // anew each round, so a signal does not lengthen the wait.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watched{.fd = connection, .events = events, .revents = 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left));
    if (ready > 0) return true;  // also on hang-up or error: the next call reports it
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

std::expected<FileDescriptor, std::string> listen_at(const std::filesystem::path& path) {
  const auto address = address_of(path);
  if (!address) return std::unexpected(address.error());
  FileDescriptor socket = new_socket();
  if (!socket) return std::unexpected(system_error("cannot make a socket for", path));
  if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0)
    return std::unexpected(system_error("cannot bind", path));
  if (::listen(socket.get(), SOMAXCONN) != 0) return std::unexpected(system_error("cannot listen at", path));
  return socket;
}

std::expected<Connect, std::string> connect_to(const std::filesystem::path& path, FileDescriptor& connection) {
  const auto address = address_of(path);
  if (!address) return std::unexpected(address.error());
  // Replaces the caller's descriptor before the outcome is known: after nobody_listens it holds an
  // unconnected socket.
  connection = new_socket();
  if (!connection) return std::unexpected(system_error("cannot make a socket for", path));
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0)
    return Connect::connected;
  // A Unix socket connects at once or not at all; EAGAIN is a full queue.
  if (errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN) return Connect::nobody_listens;
  return std::unexpected(system_error("cannot connect to", path));
}

std::expected<uid_t, std::string> peer_uid(int connection) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return std::unexpected(std::string("cannot read the peer's credentials: ") + std::strerror(errno));
  return credentials.uid;
}

bool send_all(int connection, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by
    // default ends the process; this way it is an ordinary error and gives false.
    const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      // The kernel may take only part: of 10 bytes with 4 sent, the last 6 go in the next round.
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!wait_ready(connection, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::string receive_exactly(int connection, std::size_t size, Clock::time_point deadline) {
  std::string received(size, '\0');
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::recv(connection, received.data() + filled, size - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!wait_ready(connection, POLLIN, deadline)) break;
    } else {
      // Zero means the peer closed its end; what came before that is still returned.
      break;
    }
  }
  // Drops the unfilled zero bytes, so the length shows a short read: 8 asked, 5 received, 5
  // returned.
  received.resize(filled);
  return received;
}

}  // namespace stillwander::platform
