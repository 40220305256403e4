// The settings that set one executable apart from another built from the same sources: its
// version and where it looks for updates. The build passes them in (see CMakeLists.txt).
#include "core/config/config.hpp"

namespace stillwander::config {

std::string_view version() { return STILLWANDER_VERSION; }

UpdaterSettings updater_settings() {
  // An empty address is a build without a release channel: it has no endpoint at all.
  constexpr std::string_view kEndpoint = STILLWANDER_UPDATER_ENDPOINT;
  if (kEndpoint.empty()) return {{}, STILLWANDER_UPDATER_PUBKEY};
  return {{kEndpoint}, STILLWANDER_UPDATER_PUBKEY};
}

}  // namespace stillwander::config
