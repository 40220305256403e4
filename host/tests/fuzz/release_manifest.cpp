// Whatever a release endpoint answers: read as JSON, then as a release manifest. What is
// accepted is written back in forms that read the same again.
#include "core/updater/release_manifest.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/updater/rfc3339.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stillwander;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return 0;
  const auto manifest = parse_release_manifest(document);
  if (!manifest) return 0;
  const auto version = parse_semver(manifest->version.to_string());
  FUZZ_CHECK(version && *version == manifest->version && version->build == manifest->version.build);
  if (manifest->pub_date) FUZZ_CHECK(normalise_rfc3339(*manifest->pub_date) == *manifest->pub_date);
  return 0;
}
