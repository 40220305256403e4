// Private folders on POSIX: mode 0700, set as each folder is made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/files/posix/file_descriptor.hpp"
#include "core/files/private_folder_steps.hpp"

namespace stillwander {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kUserOnly = S_IRWXU;

std::string error_text(int error) { return std::generic_category().message(error); }

}  // namespace

std::expected<void, std::error_code> make_private_folder_level(const fs::path& folder) {
  if (::mkdir(folder.c_str(), kUserOnly) == 0) return {};
  const int error = errno;
  struct stat existing {};
  if (error == EEXIST && ::stat(folder.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return {};
  return std::unexpected(std::error_code(error == EEXIST ? ENOTDIR : error, std::generic_category()));
}

std::expected<void, std::string> close_folder_to_others(const fs::path& folder) {
  // Checked and changed through one descriptor, so it is the same folder throughout; a link is
  // never followed.
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // With O_DIRECTORY, a link says ENOTDIR or ELOOP; anything else but a folder was refused before.
  if (!opened) return std::unexpected(errno == ELOOP || errno == ENOTDIR ? "it is a link" : error_text(errno));
  struct stat status {};
  if (::fstat(opened.get(), &status) != 0) return std::unexpected(error_text(errno));
  if (status.st_uid != ::getuid()) return std::unexpected("it belongs to another user");
  if ((status.st_mode & 07777) != kUserOnly && ::fchmod(opened.get(), kUserOnly) != 0)
    return std::unexpected(error_text(errno));
  return {};
}

}  // namespace stillwander
