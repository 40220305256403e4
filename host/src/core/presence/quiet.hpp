#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/bridge/json.hpp"

namespace stillwander {

// Where word of quiet comes from: the user's do-not-disturb, as GNOME's setting or the
// notification server tells it, and a full-screen window in front.
enum class QuietSource { kGnomeBanners, kNotificationServer, kFullscreen };
inline constexpr std::size_t kQuietSources = 3;

enum class QuietReason { kDoNotDisturb, kFullscreen };

QuietReason reason_of(QuietSource source);
std::string_view reason_name(QuietReason reason);

// What the page is told: quiet began or ended, and why (for an end, the reason of the quiet that
// ended).
struct QuietChange {
  bool quiet;
  QuietReason reason;
  bool operator==(const QuietChange&) const = default;
};

inline constexpr const char* kQuietEvent = "quiet";

// {"quiet": true | false, "reason": "do-not-disturb" | "fullscreen"}
Json quiet_payload(const QuietChange& change);
// {"quiet": true, "reason": ...} while quiet, {"quiet": false, "reason": null} otherwise.
Json quiet_state_payload(std::optional<QuietReason> reason);

}  // namespace stillwander
