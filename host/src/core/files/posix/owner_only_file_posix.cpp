#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/files/owner_only_file.hpp"
#include "core/files/posix/file_descriptor.hpp"

namespace stillwander {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

std::unexpected<std::error_code> failure() { return std::unexpected(std::error_code(errno, std::generic_category())); }

}  // namespace

std::expected<void, std::error_code> make_owner_only_file(const std::filesystem::path& file) {
  // A link is refused (ELOOP), so that the mode of a file it points to is never changed.
  FileDescriptor opened(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (!opened) return failure();
  // The mode open() takes counts for a new file only, and the umask may take from it.
  if (::fchmod(opened.get(), kOwnerOnly) != 0) return failure();
  return {};
}

}  // namespace stillwander
