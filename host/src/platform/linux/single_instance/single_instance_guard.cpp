#include "platform/linux/single_instance/single_instance_guard.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/files/private_folder.hpp"
#include "core/single_instance/handoff.hpp"
#include "core/single_instance/handoff_message.hpp"
#include "platform/linux/single_instance/unix_socket.hpp"

namespace stillwander::platform {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The holder makes its socket right after taking the lock, so this is only ever a wait for a
// first instance in the middle of starting or ending.
constexpr auto kWaitForListener = 2s;
constexpr auto kRetryInterval = 20ms;
// The holder answers once its event loop runs; on a loaded machine its start can take a while.
constexpr auto kWaitForAnswer = 30s;

std::string system_error(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

FileDescriptor open_lock(const fs::path& lock_path) {
  return FileDescriptor(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

// With the lock taken: whatever is at the socket's path was left by an earlier holder (its
// socket, after a crash) or put there since (a folder, a link), and is the lock holder's to
// replace. A link is removed itself, never what it points to.
std::expected<FileDescriptor, std::string> listen_in_place(const fs::path& socket_path) {
  std::error_code removal;
  fs::remove_all(socket_path, removal);
  if (removal) return std::unexpected("cannot remove what is at " + socket_path.string() + ": " + removal.message());
  return listen_at(socket_path);
}

enum class Delivery { handled, nobody_listens, unanswered };

std::expected<Delivery, std::string> deliver(const fs::path& socket_path, const std::string& message) {
  FileDescriptor connection(-1);
  const auto connected = connect_to(socket_path, connection);
  if (!connected) return std::unexpected(connected.error());
  if (*connected == Connect::nobody_listens) return Delivery::nobody_listens;
  const auto uid = peer_uid(connection.get());
  if (!uid) return std::unexpected(uid.error());
  if (*uid != ::getuid()) return std::unexpected(socket_path.string() + " belongs to another user");
  const auto deadline = Clock::now() + kWaitForAnswer;
  if (!send_all(connection.get(), message, deadline)) return Delivery::unanswered;
  const std::string answer = receive_exactly(connection.get(), kAnswerSize, deadline);
  if (decode_answer(answer)) return Delivery::handled;
  if (Clock::now() >= deadline)
    return std::unexpected("the running instance did not answer within " + std::to_string(kWaitForAnswer.count()) +
                           " s");
  return Delivery::unanswered;  // it closed the connection: ending, or too busy to take it
}

}  // namespace

LockFileInstanceGuard::LockFileInstanceGuard(FileDescriptor lock, FileDescriptor listening, fs::path lock_path,
                                             fs::path socket_path)
    : lock_(std::move(lock)),
      listening_(std::move(listening)),
      lock_path_(std::move(lock_path)),
      socket_path_(std::move(socket_path)) {}

LockFileInstanceGuard::~LockFileInstanceGuard() { release(); }

void LockFileInstanceGuard::release() {
  if (!listening_) return;  // released already
  server_.reset();
  // Removed while the lock is still held, so it is never a newer holder's socket.
  ::unlink(socket_path_.c_str());
  listening_ = FileDescriptor(-1);
  lock_ = FileDescriptor(-1);
}

void LockFileInstanceGuard::serve(OnHandoff on_handoff) {
  on_handoff_ = std::move(on_handoff);
  server_ = std::make_unique<HandoffServer>(listening_.get(), on_handoff_);
}

std::expected<void, std::string> LockFileInstanceGuard::reclaim() {
  if (listening_) return {};
  FileDescriptor lock = open_lock(lock_path_);
  if (!lock) return std::unexpected(system_error("cannot open the lock file", lock_path_));
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
    return std::unexpected(errno == EWOULDBLOCK ? "another instance has taken " + lock_path_.string()
                                                : system_error("cannot lock", lock_path_));
  auto listening = listen_in_place(socket_path_);
  if (!listening) return std::unexpected(listening.error());
  lock_ = std::move(lock);
  listening_ = std::move(*listening);
  if (on_handoff_) server_ = std::make_unique<HandoffServer>(listening_.get(), on_handoff_);
  return {};
}

std::expected<GuardStart, std::string> start_single_instance_guard(const fs::path& folder, std::string_view identifier,
                                                                   std::string_view handoff_data) {
  // Only a folder that is the user's own and closed to everyone else keeps other users'
  // processes away from the socket and the lock.
  if (auto made = create_user_only_folder(folder); !made) return Unguarded{made.error()};
  const fs::path lock_path = folder / (std::string(identifier) + "-sim");
  const fs::path socket_path = folder / (std::string(identifier) + "-siw");
  FileDescriptor lock = open_lock(lock_path);
  if (!lock) return Unguarded{system_error("cannot open the lock file", lock_path)};

  const std::string message = encode_handoff_message(kHandoffMark, handoff_data);
  auto give_up_at = Clock::now() + kWaitForListener;
  const auto last_chance = Clock::now() + kWaitForAnswer;
  for (;;) {
    if (Clock::now() >= last_chance) return std::unexpected("the running instance does not take hand-offs");
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      // The first instance, or the next after one that crashed: its socket may still be there.
      auto listening = listen_in_place(socket_path);
      if (!listening) return Unguarded{listening.error()};
      return std::make_unique<LockFileInstanceGuard>(std::move(lock), std::move(*listening), lock_path, socket_path);
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return Unguarded{system_error("cannot lock", lock_path)};

    const auto delivered = deliver(socket_path, message);
    if (!delivered) return std::unexpected(delivered.error());
    switch (*delivered) {
      case Delivery::handled: return HandedOver{};
      case Delivery::unanswered:
        give_up_at = Clock::now() + kWaitForListener;  // the holder may be ending: wait for its lock
        break;
      case Delivery::nobody_listens:
        if (Clock::now() >= give_up_at)
          return std::unexpected("another instance holds " + lock_path.string() + " but does not listen at " +
                                 socket_path.string());
        break;
    }
    ::poll(nullptr, 0, static_cast<int>(kRetryInterval.count()));
  }
}

}  // namespace stillwander::platform
