// Release manifest addresses are templates that may name the asking build.
#pragma once

#include <string>
#include <string_view>

#include "core/updater/updater_identity.hpp"

namespace stillwander {

// Fills in {{current_version}}, {{target}} and {{arch}}. The percent-encoded forms go first:
// address parsing encodes braces in a path, while a query string keeps them as written.
std::string endpoint_url(std::string_view endpoint_template, const UpdaterIdentity& identity);

}  // namespace stillwander
