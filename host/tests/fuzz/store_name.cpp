// Any store name the page can pass: a name that is taken names a file inside the store folder,
// on Windows too, where "\" and "C:" are separators and the dots and spaces that end a component
// are dropped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/store/store_path.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = "/home/user/.config/com.stillwander.app";
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const auto path = stillwander::resolve_store_path(folder, name);
  if (!path) return 0;
  FUZZ_CHECK(name.find_first_of(std::string_view("\0\\:", 3)) == std::string_view::npos);
  const fs::path relative = path->lexically_normal().lexically_relative(folder);
  FUZZ_CHECK(!relative.empty() && *relative.begin() != ".." && *relative.begin() != ".");
  FUZZ_CHECK(path->filename() != "" && path->filename() != "." && path->filename() != "..");
  for (const fs::path& component : relative) {
    const std::string_view text = component.native();
    const std::string_view as_windows_reads_it = text.substr(0, text.find_last_not_of(". ") + 1);
    FUZZ_CHECK(!as_windows_reads_it.empty() && as_windows_reads_it != "." && as_windows_reads_it != "..");
  }
  return 0;
}
