/*
 * Folds the sources of an absence into the few reasons the page knows, then turns a presence event
 * into JSON by way of the reason's name.
 */
#include "core/presence/absence.hpp"

namespace stillwander {

AbsenceReason reason_of(AbsenceSource source) {
  switch (source) {
    case AbsenceSource::kSleep: return AbsenceReason::kAsleep;
    case AbsenceSource::kSessionLock:
    case AbsenceSource::kFreedesktopScreenSaver:
    case AbsenceSource::kGnomeScreenSaver: return AbsenceReason::kLocked;
    case AbsenceSource::kIdle: return AbsenceReason::kIdle;
  }
  // Reached only by a value outside the enumerators, since each of them returns above; such a
  // value counts as idle.
  return AbsenceReason::kIdle;
}

std::string_view reason_name(AbsenceReason reason) {
  switch (reason) {
    case AbsenceReason::kIdle: return "idle";
    case AbsenceReason::kLocked: return "locked";
    case AbsenceReason::kAsleep: return "asleep";
  }
  return "idle";
}

Json presence_payload(const PresenceEvent& event) {
  return Json{{"state", event.away ? "away" : "present"},
              {"reason", std::string(reason_name(event.reason))},
              {"since", event.since_ms}};
}

}  // namespace stillwander
