// The updater's build settings, checked once when the host starts.
#pragma once

#include <expected>
#include <string>

#include "core/config/config.hpp"

namespace stillwander {

// Every endpoint must be an https address; updates over plain HTTP could be swapped in transit
// for an older, validly signed release.
std::expected<void, std::string> validate_updater_settings(const config::UpdaterSettings& settings);

}  // namespace stillwander
