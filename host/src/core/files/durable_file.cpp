// POSIX implementation: mkostemps, fsync, rename.
#include "core/files/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/files/file_descriptor.hpp"
#include "core/files/private_folder.hpp"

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

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandomChars = 6;  // mkstemps' XXXXXX

// A link that a dotfile manager put in place of the store file must stay a link, also while
// the file it points to does not exist yet. The chain is followed link by link (canonical()
// gives up on a dangling one); a loop ends at the kernel's own hop limit.
fs::path link_target(fs::path path) {
  std::error_code error;
  for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
    const fs::path next = fs::read_symlink(path, error);
    if (error) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

// "<name>.XXXXXX.tmp" with mkstemps' letters and digits in place of the Xs.
bool is_temporary_of(std::string_view candidate, std::string_view name) {
  const std::size_t size = name.size() + 1 + kTemporaryRandomChars + kTemporarySuffix.size();
  if (candidate.size() != size || !candidate.starts_with(name) || candidate[name.size()] != '.' ||
      !candidate.ends_with(kTemporarySuffix))
    return false;
  const auto random = candidate.substr(name.size() + 1, kTemporaryRandomChars);
  return std::ranges::all_of(
      random, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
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

std::expected<void, std::string> replace_file_durably(const fs::path& path, std::string_view content, FileMode mode) {
  const fs::path target = link_target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  if (auto created = create_private_folder(folder); !created) return std::unexpected(std::move(created.error()));

  std::string temporary_path =
      target.string() + "." + std::string(kTemporaryRandomChars, 'X') + std::string(kTemporarySuffix);
  FileDescriptor file(::mkostemps(temporary_path.data(), kTemporarySuffix.size(), O_CLOEXEC));
  if (const int error = error_of(bool(file)))
    return failure("could not create a temporary file beside " + target.string(), error);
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
    return failure("could not rename " + name + " to " + target.string(), error);
  temporary.committed();

  return flush_folder(folder);
}

void remove_leftover_temporaries(const fs::path& path) {
  const fs::path target = link_target(path);
  const std::string name = target.filename();
  std::error_code error;
  for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
    if (is_temporary_of(entry->path().filename().native(), name) && entry->is_regular_file(error))
      fs::remove(entry->path(), error);
  }
}

std::expected<fs::path, std::string> move_aside(const fs::path& path, std::string_view suffix) {
  const fs::path target = link_target(path);
  fs::path aside = target;
  aside += "." + std::string(suffix);
  if (auto moved = rename_without_replacing(target, aside); !moved) return std::unexpected(std::move(moved.error()));
  return aside;
}

std::expected<void, std::string> rename_without_replacing(const fs::path& from, const fs::path& to) {
  int error = error_of(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0);
  // A file system that cannot promise not to replace says EINVAL; the name is a fresh one anyway.
  if (error == EINVAL) error = error_of(::rename(from.c_str(), to.c_str()) == 0);
  if (error != 0) return failure("could not move " + from.string() + " aside to " + to.string(), error);
  return {};
}

}  // namespace stillwander
