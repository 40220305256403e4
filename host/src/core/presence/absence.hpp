#pragma once

#include <cstdint>
#include <string_view>

#include "core/bridge/json.hpp"

namespace stillwander {

// Where word of an absence comes from. Each source holds at most one absence at a time; several
// sources may say the same thing (a locked screen is told by logind and by a screen saver).
enum class AbsenceSource { kSleep, kSessionLock, kFreedesktopScreenSaver, kGnomeScreenSaver, kIdle };
inline constexpr std::size_t kAbsenceSources = 5;

// Who may say that idle time is no absence: a program that inhibits idleness (a video player, a
// presentation) keeps the user present.
enum class IdleInhibitor { kGnomeSession, kPowerManagement };
inline constexpr std::size_t kIdleInhibitors = 2;

enum class AbsenceReason { kIdle, kLocked, kAsleep };

AbsenceReason reason_of(AbsenceSource source);
std::string_view reason_name(AbsenceReason reason);

// What the page is told: the user went away, or came back from the absence that began at
// `since_ms` (ms since the epoch) for `reason`.
struct PresenceEvent {
  bool away;
  AbsenceReason reason;
  std::int64_t since_ms;
  bool operator==(const PresenceEvent&) const = default;
};

inline constexpr const char* kPresenceEvent = "presence";

// {"reason": "idle" | "locked" | "asleep", "since": <ms>, "state": "away" | "present"}
Json presence_payload(const PresenceEvent& event);

}  // namespace stillwander
