#include "core/files/durable_file.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/files/durable_file_steps.hpp"
#include "core/files/private_folder.hpp"
#include "core/text/path_text.hpp"

namespace stillwander {

namespace {

namespace fs = std::filesystem;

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

// "<name>.XXXXXX.tmp" with letters and digits in place of the Xs.
bool is_temporary_of(std::string_view candidate, std::string_view name) {
  const std::size_t size = name.size() + 1 + kTemporaryRandomChars + kTemporarySuffix.size();
  if (candidate.size() != size || !candidate.starts_with(name) || candidate[name.size()] != '.' ||
      !candidate.ends_with(kTemporarySuffix))
    return false;
  const auto random = candidate.substr(name.size() + 1, kTemporaryRandomChars);
  return std::ranges::all_of(
      random, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

fs::path temporary_name_template(const fs::path& target) {
  fs::path name = target;
  name += "." + std::string(kTemporaryRandomChars, 'X') + std::string(kTemporarySuffix);
  return name;
}

std::expected<void, std::string> replace_file_durably(const fs::path& path, std::string_view content, FileMode mode) {
  const fs::path target = link_target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (auto created = create_private_folder(folder); !created) return std::unexpected(std::move(created.error()));
  return write_and_rename_over(target, folder, content, mode);
}

void remove_leftover_temporaries(const fs::path& path) {
  const fs::path target = link_target(path);
  const std::string name = path_to_utf8(target.filename());
  std::error_code error;
  for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
    if (is_temporary_of(path_to_utf8(entry->path().filename()), name) && entry->is_regular_file(error))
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

}  // namespace stillwander
