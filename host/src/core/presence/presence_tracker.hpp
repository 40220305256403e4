#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core/presence/absence.hpp"
#include "core/time/wall_clock.hpp"

namespace stillwander {

// Decides, from what the desktop's sources say, whether the user is at the computer. The user is
// away while any source holds an absence; absences that overlap are one: "away" is told when the
// first begins and again whenever a source turns out to have been absent since earlier, "present"
// once when the last one ends, with the reason and start of the whole absence, so the page can tell
// how long the user was gone. A source that repeats itself changes nothing. Lives on the main
// thread.
class PresenceTracker {
 public:
  using Emit = std::function<void(const PresenceEvent&)>;

  // `clock` must outlive the tracker.
  PresenceTracker(const WallClock& clock, Emit emit) : clock_(clock), emit_(std::move(emit)) {}
  PresenceTracker(const PresenceTracker&) = delete;
  PresenceTracker& operator=(const PresenceTracker&) = delete;

  // An absence that begins now (sleep, a lock) or ends.
  void report(AbsenceSource source, bool absent);
  // No input since `since_ms`. Ignored while idleness is inhibited.
  void idle(std::int64_t since_ms);
  // Idleness inhibited or not; an inhibition that starts ends an idle absence. Sleep and locks
  // are absences whatever is inhibited.
  void inhibit(IdleInhibitor inhibitor, bool inhibited);

  bool away() const { return told_.has_value(); }

 private:
  struct Absence {
    AbsenceReason reason;
    std::int64_t since_ms;
  };

  void begin(AbsenceSource source, std::int64_t since_ms);
  void end(AbsenceSource source);
  bool idle_inhibited() const;

  const WallClock& clock_;
  Emit emit_;
  // When each source's absence began, while it lasts.
  std::array<std::optional<std::int64_t>, kAbsenceSources> absent_since_;
  std::array<bool, kIdleInhibitors> inhibited_{};
  // The absence the page was last told of, while the user is away.
  std::optional<Absence> told_;
};

}  // namespace stillwander
