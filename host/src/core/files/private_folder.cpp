#include "core/files/private_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/files/file_descriptor.hpp"

namespace stillwander {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kUserOnly = S_IRWXU;

std::string failure(const fs::path& folder, int error) {
  return "could not create the folder " + folder.string() + ": " + std::generic_category().message(error);
}

std::string not_private(const fs::path& folder, const std::string& why) {
  return folder.string() + " cannot be made a folder private to the user: " + why;
}

}  // namespace

std::expected<void, std::string> create_private_folder(const fs::path& folder) {
  // From the top down, so each level is made by us with our mode rather than by a library's
  // default one; a level that exists stays as its owner made it.
  fs::path level;
  for (const fs::path& part : folder.lexically_normal()) {
    if (part.empty()) continue;  // the trailing "" of a path that ends in a separator
    level /= part;
    if (::mkdir(level.c_str(), kUserOnly) == 0) continue;
    const int error = errno;
    struct stat existing {};
    if (error == EEXIST && ::stat(level.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) continue;
    return std::unexpected(failure(level, error == EEXIST ? ENOTDIR : error));
  }
  return {};
}

std::expected<void, std::string> create_user_only_folder(const fs::path& folder) {
  if (auto created = create_private_folder(folder); !created) return created;
  // Checked and changed through one descriptor, so it is the same folder throughout; a link is
  // never followed.
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // With O_DIRECTORY, a link says ENOTDIR or ELOOP; anything else but a folder was refused above.
  if (!opened) {
    const bool link = errno == ELOOP || errno == ENOTDIR;
    return std::unexpected(not_private(folder, link ? "it is a link" : std::generic_category().message(errno)));
  }
  struct stat status {};
  if (::fstat(opened.get(), &status) != 0)
    return std::unexpected(not_private(folder, std::generic_category().message(errno)));
  if (status.st_uid != ::getuid()) return std::unexpected(not_private(folder, "it belongs to another user"));
  if ((status.st_mode & 07777) != kUserOnly && ::fchmod(opened.get(), kUserOnly) != 0)
    return std::unexpected(not_private(folder, std::generic_category().message(errno)));
  return {};
}

}  // namespace stillwander
