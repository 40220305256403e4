// The version that a release's signature vouches for. The release JSON is not signed, so the
// version it announces could be anyone's word: a replayed older release, genuinely signed, would
// otherwise replace a newer program. The maker signs the version into the trusted comment
// ("timestamp:…<TAB>file:…<TAB>version:0.3.0", as scripts/release.sh writes it).
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/updater/update_check.hpp"

namespace stillwander {

// Fails unless the verified trusted comment names a version equal to the one `update` announces
// and greater than the running one.
std::expected<void, std::string> check_signed_version(std::string_view trusted_comment, const PendingUpdate& update);

}  // namespace stillwander
