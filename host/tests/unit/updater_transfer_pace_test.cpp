/*
 * Drives `PaceWatch` through simulated transfers and checks whether, when and with what text it
 * gives up. `run` feeds it one sample for each simulated second, so transfers of many hours need
 * no real waiting. The cases cover two separate limits of the download pace, a floor on the bytes
 * of the last 30 s and a limit on the whole time, and then the default pace, where only the floor
 * is seen to act.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/updater/transfer_pace.hpp"
#include "core/updater/update_download.hpp"

namespace stillwander {
namespace {

using std::chrono::seconds;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
const std::string kBelowFloor = "The transfer was given up: less than 32 KiB arrived in 30 s";

// A transfer on a clock the test drives: `rate` body bytes a second (none after `stall_after`),
// looked at once a second, as libcurl's progress callback does while it waits, until the whole
// `length` is in or the watch gives up.
struct Case {
  std::string name;
  std::uint64_t length;
  bool announced;
  std::uint64_t rate;
  std::optional<seconds> stall_after;
  std::optional<std::string> error;  // none: the transfer completes
  seconds given_up_at{0};            // when the watch gave up
};

struct Outcome {
  std::optional<std::string> error;
  seconds at{0};
};

// An outcome without an error means that all bytes arrived; its `at` then stays 0 and says nothing
// about the duration.
Outcome run(const TransferPace& pace, const Case& c) {
  const PaceWatch::TimePoint start{};
  PaceWatch watch(pace, start);
  std::uint64_t received = 0;
  for (seconds now{0}; received < c.length; now += seconds(1)) {
    // The first second's bytes are already in at time 0, and a stall at 40 s means the last bytes
    // came at 39 s. With nothing new for 30 s, the watch gives up at 69 s.
    if (!c.stall_after || now < *c.stall_after) received = std::min(c.length, received + c.rate);
    const auto kept = watch.keep_going(start + now, received, c.announced ? std::optional(c.length) : std::nullopt);
    if (!kept) return {kept.error(), now};
  }
  return {};
}

TEST(TransferPace, TheDownloadPaceLetsARealSlowLinkThroughAndGivesUpTricklesAndStalls) {
  // The floor is about 1092 bytes a second: 1200 gives 36,000 bytes in 30 s and passes, 1000 gives
  // 30,000 and fails. For 45 MiB the whole time allowed is 120 + 45 * 64 = 3000 s, or 50 min; 4
  // KiB/s would need 11,520 s.
  const std::vector<Case> cases = {
      {"256 kbit/s mobile link, 45 MiB", 45 * kMiB, true, 32'000, {}, {}},
      {"the same without a length", 45 * kMiB, false, 32'000, {}, {}},
      {"fast link, the largest update", kMaxUpdateBytes, true, 10 * kMiB, {}, {}},
      {"just above the floor, a small file", 100 * 1024, true, 1200, {}, {}},
      {"2 B/s trickle", 45 * kMiB, true, 2, {}, kBelowFloor, seconds(30)},
      {"just under the floor", 45 * kMiB, true, 1000, {}, kBelowFloor, seconds(30)},
      {"stall after a good start", 45 * kMiB, true, 100'000, seconds(40), kBelowFloor, seconds(69)},
      {"nothing at all", 45 * kMiB, true, 0, {}, kBelowFloor, seconds(30)},
      {"above the floor, under the average: 45 MiB at 4 KiB/s",
       45 * kMiB,
       true,
       4096,
       {},
       "The transfer was given up: it was not done within 50 min",
       seconds(50 * 60)},
      {"the same without a length: the largest update sets the limit", 45 * kMiB, false, 4096, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(kDownloadPace, c);
    EXPECT_EQ(outcome.error, c.error);
    if (c.error) {
      EXPECT_EQ(outcome.at, c.given_up_at);
    }
  }
}

TEST(TransferPace, TheLimitWithoutALengthIsThatOfTheLargestUpdate) {
  const Case slow{"512 MiB at 4 KiB/s", kMaxUpdateBytes, false, 4096, {}, {}};
  const Outcome outcome = run(kDownloadPace, slow);
  EXPECT_EQ(outcome.error, "The transfer was given up: it was not done within 549 min");
  // Two minutes plus 64 s for each MiB: 120 + 32,768 = 32,888 s, which the message rounds up to
  // 549 min.
  EXPECT_EQ(outcome.at, seconds(2 * 60 + 512 * 64));
}

TEST(TransferPace, ByDefaultOnlyAStallIsGivenUp) {
  const TransferPace stall_floor;
  // Takes 4096 s, over an hour, at one byte a second, so neither a higher floor nor a short
  // overall limit may apply by default.
  EXPECT_EQ(run(stall_floor, {"1 B/s", 4096, true, 1, {}, {}}).error, std::nullopt);
  const Outcome stalled = run(stall_floor, {"stalled after 10 s", 4096, true, 100, seconds(10), {}});
  EXPECT_EQ(stalled.error, "The transfer was given up: less than 1 byte arrived in 30 s");
  EXPECT_EQ(stalled.at, seconds(39));
}

}  // namespace
}  // namespace stillwander
