// Whether this copy of the program updates itself, and if not, why not.
#pragma once

#include <string_view>

#include "core/config/config.hpp"

namespace stillwander {

enum class UpdateAvailability {
  kSelfUpdating,    // a release channel, and a copy the user can replace
  kPackageManaged,  // the program's folder is not the user's to write: the system updates it
  kNoChannel,       // built without a release address (a developer's build, the Debian package)
};

// A copy the user cannot replace is the package manager's whatever the build says, so that comes
// first: the Debian package, built without a channel, says who does update it.
UpdateAvailability update_availability(const config::UpdaterSettings& settings, bool can_replace_itself);

// How "plugin:updater|availability" names it to the page.
std::string_view availability_name(UpdateAvailability availability);

// Why a check or download is refused; empty for a self-updating copy.
std::string_view why_not_updating(UpdateAvailability availability);

}  // namespace stillwander
