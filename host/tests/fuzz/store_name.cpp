// Any store name the page can pass: a name that is taken names a file inside the store folder.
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
  FUZZ_CHECK(name.find('\0') == std::string_view::npos);
  const fs::path relative = path->lexically_normal().lexically_relative(folder);
  FUZZ_CHECK(!relative.empty() && *relative.begin() != ".." && *relative.begin() != ".");
  FUZZ_CHECK(path->filename() != "" && path->filename() != "." && path->filename() != "..");
  return 0;
}
