/*
 * Tests the rule that decides, from pairs of clock time and idle time, when the user went idle,
 * when they came back and how long to wait for the next reading. Times are passed in as plain
 * values, so no test sleeps. Results depend on earlier readings of the same object, so the steps
 * of a story must run in order.
 */
#include "core/presence/idle_time_readings.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace stillwander {
namespace {

using namespace std::chrono_literals;
using Ms = IdleTimeReadings::Ms;
using Change = IdleTimeReadings::Change;

// One step of a story: the clock and idle time fed in, then the change and the wait expected back.
struct Reading {
  Ms now;
  Ms idle;
  Change change;
  Ms next;
};

void expect_readings(IdleTimeReadings& readings, const char* story, const std::vector<Reading>& steps) {
  for (const auto& step : steps) {
    const auto outcome = readings.read(step.now, step.idle);
    EXPECT_EQ(outcome.change, step.change) << story << ", reading at " << step.now.count() << " ms";
    EXPECT_EQ(outcome.next_reading_in, step.next) << story << ", reading at " << step.now.count() << " ms";
  }
}

TEST(IdleTimeReadings, ReadsRarelyAndTellsIdleAndTheReturn) {
  const struct {
    const char* story;
    Ms threshold;
    std::vector<Reading> steps;
  } cases[] = {
      {"present, far from the threshold: not before it could be reached",
       5min,
       {{0s, 0s, Change::kNone, 5min}, {300s, 120s, Change::kNone, 180s}}},
      {"present, close to the threshold: not before the gap", 5min, {{0s, 290s, Change::kNone, 15s}}},
      {"idle at the threshold, then read every gap for the return",
       60s,
       {{0s, 60s, Change::kIdle, 15s}, {15s, 75s, Change::kNone, 15s}, {30s, 90s, Change::kNone, 15s}}},
      {"idle long before the first reading", 60s, {{0s, 2h, Change::kIdle, 15s}, {15s, 2h + 15s, Change::kNone, 15s}}},
      {"the return: the idle time dropped; idle again later",
       60s,
       {{0s, 60s, Change::kIdle, 15s},
        {15s, 5s, Change::kActive, 55s},
        {70s, 60s, Change::kIdle, 15s},
        {85s, 0s, Change::kActive, 60s}}},
      {"no return from the jitter of two readings",
       60s,
       {{0s, 60s, Change::kIdle, 15s}, {15s, 74'800ms, Change::kNone, 15s}, {30s, 90'300ms, Change::kNone, 15s}}},
      {"a short threshold: input just after the report is a return",
       1s,
       {{0s, 1s, Change::kIdle, 15s}, {15s, 14'900ms, Change::kActive, 15s}}},
  };
  // While present, the wait is the threshold minus the idle time, but at least 15 s: 300 - 120
  // gives 180 s, and 300 - 290 is raised to 15 s. A return shows as a shortfall against the time
  // passed: 14.9 s where 16 s was due is one, though still above the 1 s threshold, while 74.8 s
  // for 75 s is taken as jitter.
  for (const auto& c : cases) {
    IdleTimeReadings readings;
    readings.set_threshold(c.threshold);
    expect_readings(readings, c.story, c.steps);
  }
}

TEST(IdleTimeReadings, NeverReadsCloserThanTheGap) {
  IdleTimeReadings readings;
  readings.set_threshold(60s);
  EXPECT_EQ(readings.wait_before_reading(1000s), 0s) << "nothing read yet";
  readings.read(1000s, 0s);
  EXPECT_EQ(readings.wait_before_reading(1005s), 10s);
  EXPECT_EQ(readings.wait_before_reading(1015s), 0s);
  EXPECT_EQ(readings.wait_before_reading(2000s), 0s);
  readings.stop();
  // The wait counts from the reading at 1000 s, which outlives stop(): 15 - 1 leaves 14 s.
  EXPECT_EQ(readings.wait_before_reading(1001s), 14s) << "stopping and starting again reads no sooner";
}

TEST(IdleTimeReadings, AnIdleReportStandsAcrossANewThresholdUntilStopped) {
  IdleTimeReadings readings;
  readings.set_threshold(60s);
  expect_readings(readings, "idle", {{0s, 60s, Change::kIdle, 15s}});
  readings.set_threshold(10min);
  // 75 s is below the new ten minutes but still growing, so it is no return. The drop to 3 s is
  // one, and the next wait already uses the new threshold: 600 - 3 = 597 s.
  expect_readings(readings, "a longer threshold while away",
                  {{15s, 75s, Change::kNone, 15s}, {30s, 3s, Change::kActive, 597s}});

  expect_readings(readings, "idle again", {{630s, 10min, Change::kIdle, 15s}});
  readings.stop();
  expect_readings(readings, "after a stop, idle is told afresh", {{645s, 615s, Change::kIdle, 15s}});
}

}  // namespace
}  // namespace stillwander
