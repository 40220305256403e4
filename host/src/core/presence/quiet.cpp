/*
 * Maps each source of quiet to the reason the page sees, and builds the JSON for a change and for
 * the current state.
 */
#include "core/presence/quiet.hpp"

#include <string>

namespace stillwander {

QuietReason reason_of(QuietSource source) {
  switch (source) {
    case QuietSource::kGnomeBanners:
    case QuietSource::kNotificationServer: return QuietReason::kDoNotDisturb;
    case QuietSource::kFullscreen: return QuietReason::kFullscreen;
  }
  // Reached only by a value outside the enum, which then counts as do-not-disturb.
  return QuietReason::kDoNotDisturb;
}

std::string_view reason_name(QuietReason reason) {
  switch (reason) {
    case QuietReason::kDoNotDisturb: return "do-not-disturb";
    case QuietReason::kFullscreen: return "fullscreen";
  }
  return "do-not-disturb";
}

Json quiet_payload(const QuietChange& change) {
  return Json{{"quiet", change.quiet}, {"reason", std::string(reason_name(change.reason))}};
}

// Without a reason the key stays in the object, holding a JSON null.
Json quiet_state_payload(std::optional<QuietReason> reason) {
  return Json{{"quiet", reason.has_value()}, {"reason", reason ? Json(std::string(reason_name(*reason))) : Json()}};
}

}  // namespace stillwander
