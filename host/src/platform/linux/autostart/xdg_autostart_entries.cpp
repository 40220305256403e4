// POSIX implementation; the file is written through the store's durable replace.
#include "platform/linux/autostart/xdg_autostart_entries.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "core/autostart/desktop_entry.hpp"
#include "core/files/durable_file.hpp"
#include "core/files/posix/file_descriptor.hpp"

namespace stillwander::platform {

namespace {

namespace fs = std::filesystem;

// An entry is a few hundred bytes; a file past this is not one we could make sense of.
constexpr std::size_t kLargestEntry = 64 * 1024;

std::unexpected<std::string> failure(const std::string& what, int error) {
  return std::unexpected(what + ": " + std::generic_category().message(error));
}

// The file's text; nullopt when there is no file.
std::expected<std::optional<std::string>, std::string> entry_text(const fs::path& path) {
  // Non-blocking, so a FIFO in the entry's place cannot hold up the event loop.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    const int error = errno;
    if (error == ENOENT) return std::nullopt;
    return failure("could not open " + path.string(), error);
  }
  std::string text;
  int error = 0;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error = errno;
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.size() > kLargestEntry) {
        error = EFBIG;
        break;
      }
    }
  }
  if (error != 0) return failure("could not read " + path.string(), error);
  return text;
}

}  // namespace

std::expected<void, std::string> XdgAutostartEntries::write(const LaunchEntry& entry) {
  const fs::path path = file_of(entry.name);
  // What a save cut short by a crash left behind; no session reads it, but it is litter.
  remove_leftover_temporaries(path);
  return replace_file_durably(path, desktop_entry_text(entry));
}

std::expected<void, std::string> XdgAutostartEntries::remove(const std::string& name) {
  const fs::path path = file_of(name);
  if (::unlink(path.c_str()) != 0) {
    const int error = errno;
    return failure("could not remove " + path.string(), error);
  }
  return {};
}

std::expected<LoginEntryState, std::string> XdgAutostartEntries::read(const std::string& name) const {
  auto text = entry_text(file_of(name));
  if (!text) return std::unexpected(std::move(text.error()));
  if (!*text) return LoginEntryState{.registered = false};
  return read_desktop_entry(**text);
}

}  // namespace stillwander::platform
