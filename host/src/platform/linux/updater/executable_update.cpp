#include "platform/linux/updater/executable_update.hpp"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/files/durable_file.hpp"
#include "core/updater/installer_kind.hpp"

extern char** environ;

namespace stillwander::platform {

namespace fs = std::filesystem;

namespace {

std::string failure(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.native() + ": " + std::strerror(error);
}

}  // namespace

ExecutableUpdate::ExecutableUpdate(fs::path executable, std::vector<std::string> arguments,
                                   std::function<void()> before_start, std::function<void()> not_started)
    : executable_(std::move(executable)),
      arguments_(std::move(arguments)),
      before_start_(std::move(before_start)),
      not_started_(std::move(not_started)) {}

bool ExecutableUpdate::can_replace_itself() const { return ::access(executable_.parent_path().c_str(), W_OK) == 0; }

void ExecutableUpdate::remove_unfinished_installs() const {
  // Where this user cannot write, no install of theirs can have begun, and the folder (say
  // /usr/bin) is not worth listing at every start.
  if (can_replace_itself()) remove_leftover_temporaries(executable_);
}

std::expected<void, std::string> ExecutableUpdate::install(std::span<const std::uint8_t> file) {
  if (installer_kind(file) != InstallerKind::elf) return std::unexpected(std::string("invalid updater binary format"));
  const fs::path folder = executable_.parent_path();
  if (!can_replace_itself())
    return std::unexpected("Stillwander cannot update itself: it is installed in " + folder.native() +
                           ", a folder this user cannot write to (a system-wide install is updated by its "
                           "package manager). Nothing was changed.");
  // Written whole and flushed before the rename: a crash leaves the old program or the new one.
  return replace_file_durably(executable_, {reinterpret_cast<const char*>(file.data()), file.size()});
}

std::string ExecutableUpdate::relaunch() {
  if (before_start_) before_start_();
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
  if (error != 0) {
    if (not_started_) not_started_();
    return failure("The update is installed, but the new version could not be started from", executable_, error);
  }

  // GTK and the web engine are not unwound: their state is the old program's, and what had to be
  // kept was saved by the hook above.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace stillwander::platform
