#include "platform/linux/executable_update.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/store/file_descriptor.hpp"

extern char** environ;

namespace stillwander::platform {

namespace fs = std::filesystem;

namespace {

std::string failure(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.native() + ": " + std::strerror(error);
}

bool write_all(int fd, std::span<const std::uint8_t> contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    contents = contents.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// The temporary file until it has been renamed into place: removed if anything fails before.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  void keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

}  // namespace

std::expected<void, std::string> replace_file(const fs::path& target, std::span<const std::uint8_t> contents) {
  const fs::path folder = target.parent_path();
  std::string name = (folder / ("." + target.filename().native() + ".update-XXXXXX")).native();
  FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (!file) return std::unexpected(failure("cannot create a file in", folder, errno));
  TemporaryFile temporary(name);
  if (::fchmod(file.get(), 0755) != 0 || !write_all(file.get(), contents) || ::fsync(file.get()) != 0)
    return std::unexpected(failure("cannot write", name, errno));
  if (!file.close()) return std::unexpected(failure("cannot write", name, errno));
  if (::rename(name.c_str(), target.c_str()) != 0) return std::unexpected(failure("cannot replace", target, errno));
  temporary.keep();
  // The rename is durable once the folder is flushed; it has happened either way.
  if (FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir) ::fsync(dir.get());
  return {};
}

ExecutableUpdate::ExecutableUpdate(fs::path executable, std::vector<std::string> arguments,
                                   std::function<void()> before_exit)
    : executable_(std::move(executable)), arguments_(std::move(arguments)), before_exit_(std::move(before_exit)) {}

std::expected<void, std::string> ExecutableUpdate::install(std::span<const std::uint8_t> file) {
  if (installer_kind(file) != InstallerKind::elf) return std::unexpected(std::string("invalid updater binary format"));
  const fs::path folder = executable_.parent_path();
  if (::access(folder.c_str(), W_OK) != 0)
    return std::unexpected("Stillwander cannot update itself: it is installed in " + folder.native() +
                           ", a folder this user cannot write to (a system-wide install is updated by its "
                           "package manager). Nothing was changed.");
  return replace_file(executable_, file);
}

std::string ExecutableUpdate::relaunch() {
  if (before_exit_) before_exit_();
  std::vector<char*> argv;
  std::string program = executable_.native();
  argv.push_back(program.data());
  for (auto& argument : arguments_) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // A session of its own, so the new program outlives this one and whatever ends this one's
  // process group.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return failure("The update is installed, but the new version could not be started from", executable_, error);

  // GTK and the web engine are not unwound: their state is the old program's, and what had to be
  // kept was saved by the hook above.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace stillwander::platform
