/*
 * Accepts updater settings only when each endpoint starts with the https scheme, in upper or lower
 * case.
 */
#include "core/updater/updater_settings_check.hpp"

#include <algorithm>

#include "core/updater/http_headers.hpp"

namespace stillwander {
namespace {

bool is_https(std::string_view url) {
  // substr clamps its length, so a shorter address is compared whole and refused without an
  // exception.
  constexpr std::string_view kScheme = "https://";
  return equal_ignoring_ascii_case(url.substr(0, kScheme.size()), kScheme);
}

}  // namespace

std::expected<void, std::string> validate_updater_settings(const config::UpdaterSettings& settings) {
  // An empty endpoint list passes, since all_of holds for no elements.
  if (!std::ranges::all_of(settings.endpoints, is_https))
    return std::unexpected(std::string("The configured updater endpoint must use a secure protocol like `https`."));
  return {};
}

}  // namespace stillwander
