// The durable replace on POSIX: mkostemps, fsync of the file and its folder, rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/files/durable_file.hpp"
#include "core/files/durable_file_steps.hpp"
#include "core/files/posix/file_descriptor.hpp"
#include "core/text/path_text.hpp"

namespace stillwander {

namespace {

namespace fs = std::filesystem;

// errno of a failed step, taken before anything else can change it; 0 after a success.
int error_of(bool succeeded) { return succeeded ? 0 : errno; }

std::unexpected<std::string> failure(const std::string& what, int error) {
  return std::unexpected(what + ": " + std::error_code(error, std::generic_category()).message());
}

// The temporary file's name; the file is removed again unless it was renamed into place.
class TemporaryName {
 public:
  explicit TemporaryName(std::string path) : path_(std::move(path)) {}
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  ~TemporaryName() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  void committed() { path_.clear(); }

 private:
  std::string path_;
};

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Without this, a crash right after the rename could lose the rename itself.
std::expected<void, std::string> flush_folder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (const int error = error_of(bool(dir))) return failure("could not open the folder " + path_to_utf8(folder), error);
  // Some file systems cannot flush a folder at all; their renames are as safe as they get.
  if (const int error = error_of(::fsync(dir.get()) == 0); error != 0 && error != EINVAL)
    return failure("could not flush the folder " + path_to_utf8(folder), error);
  return {};
}

}  // namespace

std::expected<void, std::string> write_and_rename_over(const fs::path& target, const fs::path& folder,
                                                       std::string_view content, FileMode mode) {
  std::string temporary_path = temporary_name_template(target).native();
  FileDescriptor file(::mkostemps(temporary_path.data(), kTemporarySuffix.size(), O_CLOEXEC));
  if (const int error = error_of(bool(file)))
    return failure("could not create a temporary file beside " + path_to_utf8(target), error);
  TemporaryName temporary(std::move(temporary_path));
  const std::string& name = temporary.path();

  // mkostemps made the file the owner's alone.
  if (struct stat old_file{};
      mode == FileMode::kKeepExisting && ::stat(target.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode)) {
    if (const int error = error_of(::fchmod(file.get(), old_file.st_mode & 07777) == 0))
      return failure("could not set the permissions of " + name, error);
  }
  if (const int error = error_of(write_all(file.get(), content))) return failure("could not write " + name, error);
  if (const int error = error_of(::fsync(file.get()) == 0)) return failure("could not flush " + name, error);
  if (const int error = error_of(file.close())) return failure("could not write " + name, error);
  if (const int error = error_of(::rename(name.c_str(), target.c_str()) == 0))
    return failure("could not rename " + name + " to " + path_to_utf8(target), error);
  temporary.committed();

  return flush_folder(folder);
}

std::expected<void, std::string> rename_without_replacing(const fs::path& from, const fs::path& to) {
  int error = error_of(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0);
  // A file system that cannot promise not to replace says EINVAL; the name is a fresh one anyway.
  if (error == EINVAL) error = error_of(::rename(from.c_str(), to.c_str()) == 0);
  if (error != 0) return failure("could not move " + path_to_utf8(from) + " aside to " + path_to_utf8(to), error);
  return {};
}

}  // namespace stillwander
