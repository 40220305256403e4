#include "core/files/private_folder.hpp"

#include "core/files/private_folder_steps.hpp"
#include "core/text/path_text.hpp"

namespace stillwander {
namespace fs = std::filesystem;

std::expected<void, std::string> create_private_folder(const fs::path& folder) {
  // From the top down, so each level is made by us with our mode rather than by a library's
  // default one; a level that exists stays as its owner made it.
  fs::path level;
  for (const fs::path& part : folder.lexically_normal()) {
    if (part.empty()) continue;  // the trailing "" of a path that ends in a separator
    level /= part;
    if (auto made = make_private_folder_level(level); !made)
      return std::unexpected("could not create the folder " + path_to_utf8(level) + ": " + made.error().message());
  }
  return {};
}

std::expected<void, std::string> create_user_only_folder(const fs::path& folder) {
  if (auto created = create_private_folder(folder); !created) return created;
  if (auto closed = close_folder_to_others(folder); !closed)
    return std::unexpected(path_to_utf8(folder) + " cannot be made a folder private to the user: " + closed.error());
  return {};
}

}  // namespace stillwander
