/*
 * Derives from the settings and the program's ability to replace itself whether it may update, and
 * maps that answer to a name and a user-facing reason.
 */
#include "core/updater/update_availability.hpp"

namespace stillwander {

UpdateAvailability update_availability(const config::UpdaterSettings& settings, bool can_replace_itself) {
  if (!can_replace_itself) return UpdateAvailability::kPackageManaged;
  if (settings.endpoints.empty()) return UpdateAvailability::kNoChannel;
  return UpdateAvailability::kSelfUpdating;
}

std::string_view availability_name(UpdateAvailability availability) {
  // There is no default case, so compilers that warn about unhandled enumerators can point out a
  // new one. The return after the switch covers values outside the enumeration.
  switch (availability) {
    case UpdateAvailability::kSelfUpdating: return "self-updating";
    case UpdateAvailability::kPackageManaged: return "package-managed";
    case UpdateAvailability::kNoChannel: return "no-channel";
  }
  return "no-channel";
}

std::string_view why_not_updating(UpdateAvailability availability) {
  switch (availability) {
    case UpdateAvailability::kSelfUpdating: return "";
    case UpdateAvailability::kPackageManaged: return "Stillwander is updated by your system's package manager.";
    case UpdateAvailability::kNoChannel: return "Updates are not set up for this build.";
  }
  return "";
}

}  // namespace stillwander
