#include "core/folders/private_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace stillwander {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kUserOnly = S_IRWXU;

std::string failure(const fs::path& folder, int error) {
  return "could not create the folder " + folder.string() + ": " + std::generic_category().message(error);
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

}  // namespace stillwander
