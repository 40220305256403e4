/*
 * Tests the command by which a page sets after how many seconds without input the user counts as
 * away. The value is checked, then handed to the idle-time source; zero turns the watching off and
 * also ends an absence that idleness began. The fixture joins the real tracker and event hub to a
 * clock set by hand, so the events a page receives can be compared with exact times.
 */
#include "core/presence/presence_commands.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::RecordingSink;
using Events = std::vector<RecordingSink::Event>;

class ManualClock final : public WallClock {
 public:
  std::int64_t now_ms() const override { return now; }
  std::int64_t now = 1'000'000;
};

// The idle-time source: keeps every threshold it is given.
class RecordingIdleThreshold final : public IdleThreshold {
 public:
  // Records the plain count of seconds, including zero, in the order given.
  void set_idle_threshold(std::chrono::seconds threshold) override { set.push_back(threshold.count()); }
  std::vector<std::int64_t> set;
};

class PresenceCommandsTest : public ::testing::Test {
 protected:
  // The page is attached and listening before the commands are registered, so events from the
  // first command on are recorded.
  PresenceCommandsTest() {
    hub.attach("main", page);
    hub.listen("main", "presence");
    register_presence_commands(dispatcher, tracker, idle);
  }

  // Returns the value the command answers with, which is null on success.
  Json configure(const Json& args) { return commands.value_of("plugin:presence|configure", args); }

  std::shared_ptr<RecordingSink> page = std::make_shared<RecordingSink>();
  testing::QueuedMainThread main_thread;
  EventHub hub{main_thread};
  ManualClock clock;
  PresenceTracker tracker{clock, emit_presence_to(hub)};
  RecordingIdleThreshold idle;
  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
  testing::CommandCaller commands{dispatcher};
};

TEST_F(PresenceCommandsTest, SetsTheIdleThresholdInSeconds) {
  for (const int seconds : {60, 300, 86400, 0}) EXPECT_EQ(configure({{"idleSeconds", seconds}}), Json());
  EXPECT_EQ(idle.set, (std::vector<std::int64_t>{60, 300, 86400, 0}));
}

TEST_F(PresenceCommandsTest, RefusesAnythingButZeroOrAMinuteToADay) {
  const std::string prefix = "Command plugin:presence|configure: argument `idleSeconds` ";
  const std::string range = "must be 0 (idle time not watched) or from 60 to 86400 seconds";
  // The checks go from presence to type to range, and the first that fails gives the message. Null
  // counts as missing, and 1e30 is refused as a fraction is, being a floating-point number. The
  // largest unsigned 64-bit value is an integer but does not fit a signed one, so it has a text of
  // its own. The smallest signed value is written as a subtraction because its digits alone do not
  // fit a long long.
  const struct {
    Json args;
    std::string problem;
  } cases[] = {
      {Json::object(), "is missing"},
      {{{"idleSeconds", nullptr}}, "is missing"},
      {{{"idle", 60}}, "is missing"},
      {{{"idleSeconds", "60"}}, "must be an integer"},
      {{{"idleSeconds", 60.5}}, "must be an integer"},
      {{{"idleSeconds", 1e30}}, "must be an integer"},
      {{{"idleSeconds", true}}, "must be an integer"},
      {{{"idleSeconds", Json::array({60})}}, "must be an integer"},
      {{{"idleSeconds", 18446744073709551615u}}, "is out of range"},
      {{{"idleSeconds", -1}}, range},
      {{{"idleSeconds", 1}}, range},
      {{{"idleSeconds", 59}}, range},
      {{{"idleSeconds", 86401}}, range},
      {{{"idleSeconds", -9223372036854775807LL - 1}}, range},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commands.error_of("plugin:presence|configure", c.args), prefix + c.problem) << c.args.dump();
  // A refused value must not reach the source, or the old threshold would be lost.
  EXPECT_TRUE(idle.set.empty());
}

TEST_F(PresenceCommandsTest, WatchingIdleTimeNoMoreEndsAnIdleAbsenceAndNoOther) {
  configure({{"idleSeconds", 60}});
  // Idle since a minute ago: 1,000,000 - 60,000 = 940,000, the time both idle events carry.
  tracker.idle(clock.now - 60'000);
  configure({{"idleSeconds", 0}});
  EXPECT_FALSE(tracker.away());

  tracker.report(AbsenceSource::kSleep, true);
  // Sleep began this absence, so turning idle watching off leaves it alone and sends no event.
  configure({{"idleSeconds", 0}});
  EXPECT_TRUE(tracker.away());

  // Three events for five steps. The return repeats the reason and start of the absence it ends,
  // and sleep starts at the clock's present time.
  EXPECT_EQ(page->events, (Events{
                              {"presence", {{"state", "away"}, {"reason", "idle"}, {"since", 940'000}}},
                              {"presence", {{"state", "present"}, {"reason", "idle"}, {"since", 940'000}}},
                              {"presence", {{"state", "away"}, {"reason", "asleep"}, {"since", 1'000'000}}},
                          }));
}

}  // namespace
}  // namespace stillwander
