/*
 * Plays scripted reports from sleep, lock, screen saver and idle sources into a fresh
 * PresenceTracker and compares the events it tells with the expected list. A script is a list of
 * Step values; play() moves a hand-set clock to the moment of a step, passes the step on and
 * collects the events through the tracker's callback. expect_told() runs a table of scripts and
 * names the failing story. The events carry the start of the absence, not the moment they were
 * told, so their order and number matter as much as their values.
 */
#include "core/presence/presence_tracker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stillwander {
namespace {

using Events = std::vector<PresenceEvent>;

// Time stands still between steps: now_ms() returns what the script last set, so the expected
// starts are exact numbers.
class ManualClock final : public WallClock {
 public:
  std::int64_t now_ms() const override { return now; }
  std::int64_t now = 0;
};

// One thing a source says at a moment of the test's clock.
struct Step {
  // The kind decides which other fields count: source for kAbsent and kBack, since for kIdle,
  // inhibitor for the two inhibit kinds. There is no kind for the end of idle time, which is
  // reported as kBack with the idle source.
  enum Kind { kAbsent, kBack, kIdle, kInhibit, kUninhibit };
  std::int64_t at;
  Kind kind;
  AbsenceSource source = AbsenceSource::kIdle;
  std::int64_t since = 0;
  IdleInhibitor inhibitor = IdleInhibitor::kGnomeSession;
};
Step absent(std::int64_t at, AbsenceSource source) { return {at, Step::kAbsent, source}; }
Step back(std::int64_t at, AbsenceSource source) { return {at, Step::kBack, source}; }
// The two times differ: idle(400, 100) is a report made at 400 about input that stopped at 100.
Step idle(std::int64_t at, std::int64_t since) { return {at, Step::kIdle, AbsenceSource::kIdle, since}; }
Step inhibit(std::int64_t at, IdleInhibitor inhibitor, bool on) {
  return {at, on ? Step::kInhibit : Step::kUninhibit, AbsenceSource::kIdle, 0, inhibitor};
}

constexpr auto kSleep = AbsenceSource::kSleep;
constexpr auto kLogind = AbsenceSource::kSessionLock;
constexpr auto kSaver = AbsenceSource::kFreedesktopScreenSaver;
constexpr auto kGnomeSaver = AbsenceSource::kGnomeScreenSaver;
constexpr auto kIdle = AbsenceSource::kIdle;
constexpr auto kGnomeSession = IdleInhibitor::kGnomeSession;
constexpr auto kPowerManagement = IdleInhibitor::kPowerManagement;

PresenceEvent away(AbsenceReason reason, std::int64_t since) { return {true, reason, since}; }
// A return carries the reason and start of the absence it ends, so it must repeat the last away
// event told before it.
PresenceEvent present(AbsenceReason reason, std::int64_t since) { return {false, reason, since}; }
constexpr auto kAsleep = AbsenceReason::kAsleep;
constexpr auto kLocked = AbsenceReason::kLocked;
constexpr auto kIdleTime = AbsenceReason::kIdle;

struct Script {
  const char* story;
  std::vector<Step> steps;
  Events told;
};

// Each call builds its own tracker, so no state passes from one script to the next. The clock and
// the event list are declared before the tracker because it uses both through references and must
// be destroyed first.
Events play(const std::vector<Step>& steps) {
  ManualClock clock;
  Events told;
  PresenceTracker tracker(clock, [&told](const PresenceEvent& event) { told.push_back(event); });
  for (const Step& step : steps) {
    // The clock moves before the report is made, since the tracker may read it during the call.
    clock.now = step.at;
    switch (step.kind) {
      case Step::kAbsent: tracker.report(step.source, true); break;
      case Step::kBack: tracker.report(step.source, false); break;
      case Step::kIdle: tracker.idle(step.since); break;
      case Step::kInhibit: tracker.inhibit(step.inhibitor, true); break;
      case Step::kUninhibit: tracker.inhibit(step.inhibitor, false); break;
    }
  }
  // The state that can be asked for must agree with the state last told; with no event told, the
  // user counts as present.
  EXPECT_EQ(tracker.away(), !told.empty() && told.back().away);
  return told;
}

void expect_told(const std::vector<Script>& scripts) {
  for (const auto& script : scripts) {
    const Events told = play(script.steps);
    // A wrong count ends the whole table here, because the loop below indexes both lists by the
    // same i. A wrong event only marks its script as failed and lets the rest run.
    ASSERT_EQ(told.size(), script.told.size()) << script.story;
    for (std::size_t i = 0; i < told.size(); ++i) {
      EXPECT_EQ(told[i], script.told[i]) << script.story << ", event " << i << ": " << presence_payload(told[i]).dump()
                                         << " instead of " << presence_payload(script.told[i]).dump();
    }
  }
}

TEST(PresenceTracker, EachSourceTellsItsReasonAndWhenItsAbsenceBegan) {
  expect_told({
      {"sleep", {absent(100, kSleep), back(900, kSleep)}, {away(kAsleep, 100), present(kAsleep, 100)}},
      {"logind's lock", {absent(100, kLogind), back(900, kLogind)}, {away(kLocked, 100), present(kLocked, 100)}},
      {"the freedesktop screen saver",
       {absent(100, kSaver), back(900, kSaver)},
       {away(kLocked, 100), present(kLocked, 100)}},
      {"GNOME's screen saver",
       {absent(100, kGnomeSaver), back(900, kGnomeSaver)},
       {away(kLocked, 100), present(kLocked, 100)}},
      {"idle time, since the last input",
       {idle(400, 100), back(900, kIdle)},
       {away(kIdleTime, 100), present(kIdleTime, 100)}},
  });
}

// While several sources are absent there is one absence, and it ends when the last of them
// returns. An earlier start found later is told as a second away without a return between: locked
// since 500, then idle since 200. The start must be strictly earlier, so idle since 100 behind a
// lock since 100 stays silent. The final return names the absence that was told, even if its
// source came back long before: logind returns at 300, the last source at 600, and the event still
// says locked since 100.
TEST(PresenceTracker, OverlappingAbsencesAreOneThatBeganWithTheEarliest) {
  expect_told({
      {"an idle time found out after the lock began before it",
       {absent(500, kSaver), idle(600, 200), back(700, kSaver), back(800, kIdle)},
       {away(kLocked, 500), away(kIdleTime, 200), present(kIdleTime, 200)}},
      {"a later absence while away adds nothing, and the last to end ends it",
       {absent(100, kLogind), absent(200, kSleep), back(300, kLogind), absent(400, kGnomeSaver), back(500, kSleep),
        back(600, kGnomeSaver)},
       {away(kLocked, 100), present(kLocked, 100)}},
      {"an absence as old as the one told adds nothing",
       {absent(100, kLogind), idle(300, 100), back(400, kLogind), back(500, kIdle)},
       {away(kLocked, 100), present(kLocked, 100)}},
      {"the next absence after a return starts afresh",
       {absent(100, kLogind), back(200, kLogind), idle(900, 300), back(950, kIdle)},
       {away(kLocked, 100), present(kLocked, 100), away(kIdleTime, 300), present(kIdleTime, 300)}},
  });
}

// A source has to change its state to count. For the idle source this also holds for the start:
// the report at 600 with start 100 comes while idle since 300 is already known, so 300 stays. A
// return without an absence leaves nothing behind that could swallow the absence after it.
TEST(PresenceTracker, RepeatedAndOutOfOrderReportsChangeNothing) {
  expect_told({
      {"returns from absences that never began", {back(100, kSleep), back(100, kLogind), back(100, kIdle)}, {}},
      {"a source that says it again",
       {absent(100, kLogind), absent(200, kLogind), back(300, kLogind), back(400, kLogind)},
       {away(kLocked, 100), present(kLocked, 100)}},
      {"an idle source that says it again with an earlier start",
       {idle(500, 300), idle(600, 100), back(700, kIdle)},
       {away(kIdleTime, 300), present(kIdleTime, 300)}},
      {"a return before its absence",
       {back(100, kSaver), absent(200, kSaver), back(300, kSaver)},
       {away(kLocked, 200), present(kLocked, 200)}},
  });
}

// The start is capped at the clock: idle(400, 900) counts as since 400. The cap comes before the
// comparison with other absences, so behind a lock since 100 the idle start is later and adds
// nothing.
TEST(PresenceTracker, AnIdleStartStillToComeIsTakenAsNow) {
  expect_told({
      {"alone", {idle(400, 900), back(950, kIdle)}, {away(kIdleTime, 400), present(kIdleTime, 400)}},
      {"behind a lock that began earlier",
       {absent(100, kLogind), idle(400, 900), back(500, kLogind), back(600, kIdle)},
       {away(kLocked, 100), present(kLocked, 100)}},
  });
}

// Inhibition touches the idle source alone and is held per inhibitor, so idle time counts only
// when none is active. Starting one while the user is away by idle time alone ends that absence at
// once, and the idle source's own return at 700 then tells nothing more. With a lock also held,
// the one return still carries the idle reason and start that were told. Switching inhibitors at
// 450 and 460 during a lock produces no event.
TEST(PresenceTracker, InhibitedIdlenessIsNoAbsenceButSleepAndLocksStillAre) {
  expect_told({
      {"idle time while inhibited", {inhibit(100, kGnomeSession, true), idle(500, 200), back(600, kIdle)}, {}},
      {"an inhibition that starts during idle time ends it",
       {idle(500, 200), inhibit(600, kPowerManagement, true), back(700, kIdle)},
       {away(kIdleTime, 200), present(kIdleTime, 200)}},
      {"idle time counts again once inhibition ends",
       {inhibit(100, kGnomeSession, true), inhibit(200, kGnomeSession, false), idle(500, 300)},
       {away(kIdleTime, 300)}},
      {"one inhibitor's end leaves the other's",
       {inhibit(100, kGnomeSession, true), inhibit(150, kPowerManagement, true), inhibit(200, kGnomeSession, false),
        idle(500, 300)},
       {}},
      {"sleep and locks while inhibited",
       {inhibit(100, kPowerManagement, true), absent(200, kSleep), back(300, kSleep), absent(400, kSaver),
        inhibit(450, kPowerManagement, false), inhibit(460, kGnomeSession, true), back(500, kSaver)},
       {away(kAsleep, 200), present(kAsleep, 200), away(kLocked, 400), present(kLocked, 400)}},
      {"an inhibition during a lock ends only the idle part of the absence",
       {idle(300, 100), absent(400, kLogind), inhibit(500, kGnomeSession, true), back(600, kLogind)},
       {away(kIdleTime, 100), present(kIdleTime, 100)}},
  });
}

// The payload is compared as parsed JSON, so the order of members doesn't matter. The first start
// is a millisecond count too large for 32 bits and has to come through unrounded.
TEST(PresenceTracker, ThePageIsToldStateReasonAndStart) {
  EXPECT_EQ(presence_payload(away(kAsleep, 1765000000123)),
            Json::parse(R"({"state": "away", "reason": "asleep", "since": 1765000000123})"));
  EXPECT_EQ(presence_payload(present(kLocked, 5)),
            Json::parse(R"({"state": "present", "reason": "locked", "since": 5})"));
}

}  // namespace
}  // namespace stillwander
