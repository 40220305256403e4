#include "core/presence/presence_tracker.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace stillwander {

namespace {

std::size_t index_of(AbsenceSource source) { return static_cast<std::size_t>(source); }

}  // namespace

void PresenceTracker::report(AbsenceSource source, bool absent) {
  if (absent)
    begin(source, clock_.now_ms());
  else
    end(source);
}

void PresenceTracker::idle(std::int64_t since_ms) {
  // Idle time while a program inhibits idleness is the user watching a video or a presentation,
  // not time away: the report is dropped.
  if (idle_inhibited()) return;
  begin(AbsenceSource::kIdle, since_ms);
}

void PresenceTracker::inhibit(IdleInhibitor inhibitor, bool inhibited) {
  inhibited_[static_cast<std::size_t>(inhibitor)] = inhibited;
  if (inhibited) end(AbsenceSource::kIdle);
}

bool PresenceTracker::idle_inhibited() const { return std::ranges::any_of(inhibited_, std::identity()); }

void PresenceTracker::begin(AbsenceSource source, std::int64_t since_ms) {
  auto& since = absent_since_[index_of(source)];
  if (since) return;
  // A moment still to come is a clock that runs ahead; the absence cannot have begun later than now.
  since = std::min(since_ms, clock_.now_ms());
  if (told_ && told_->since_ms <= *since) return;
  told_ = Absence{reason_of(source), *since};
  emit_({true, told_->reason, told_->since_ms});
}

void PresenceTracker::end(AbsenceSource source) {
  if (!std::exchange(absent_since_[index_of(source)], std::nullopt)) return;
  if (std::ranges::any_of(absent_since_, [](const auto& since) { return since.has_value(); })) return;
  const Absence ended = *std::exchange(told_, std::nullopt);
  emit_({false, ended.reason, ended.since_ms});
}

}  // namespace stillwander
