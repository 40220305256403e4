// POSIX implementation: mkstemps, fsync, rename.
#include "core/store/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "core/folders/private_folder.hpp"

namespace stillwander {

namespace {

namespace fs = std::filesystem;

// errno of a failed step, taken before anything else can change it; 0 after a success.
int error_of(bool succeeded) { return succeeded ? 0 : errno; }

std::unexpected<std::string> failure(const std::string& what, int error) {
  return std::unexpected(what + ": " + std::error_code(error, std::generic_category()).message());
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now, reporting the error (on some file systems a delayed write error shows here).
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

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

// A link that a dotfile manager put in place of the store file must stay a link.
fs::path link_target(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  fs::path target = fs::canonical(path, error);
  return error ? path : target;  // a dangling link is simply replaced
}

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
  if (const int error = error_of(bool(dir))) return failure("could not open the folder " + folder.string(), error);
  // Some file systems cannot flush a folder at all; their renames are as safe as they get.
  if (const int error = error_of(::fsync(dir.get()) == 0); error != 0 && error != EINVAL)
    return failure("could not flush the folder " + folder.string(), error);
  return {};
}

}  // namespace

std::expected<void, std::string> replace_file_durably(const fs::path& path, std::string_view content) {
  const fs::path target = link_target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  if (auto created = create_private_folder(folder); !created) return std::unexpected(std::move(created.error()));

  std::string temporary_path = target.string() + ".XXXXXX.tmp";
  FileDescriptor file(::mkstemps(temporary_path.data(), 4));
  if (const int error = error_of(bool(file)))
    return failure("could not create a temporary file beside " + target.string(), error);
  TemporaryName temporary(std::move(temporary_path));
  const std::string& name = temporary.path();

  if (struct stat old_file{}; ::stat(target.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode)) {
    if (const int error = error_of(::fchmod(file.get(), old_file.st_mode & 07777) == 0))
      return failure("could not set the permissions of " + name, error);
  }
  if (const int error = error_of(write_all(file.get(), content))) return failure("could not write " + name, error);
  if (const int error = error_of(::fsync(file.get()) == 0)) return failure("could not flush " + name, error);
  if (const int error = error_of(file.close())) return failure("could not write " + name, error);
  if (const int error = error_of(::rename(name.c_str(), target.c_str()) == 0))
    return failure("could not rename " + name + " to " + target.string(), error);
  temporary.committed();

  return flush_folder(folder);
}

}  // namespace stillwander
