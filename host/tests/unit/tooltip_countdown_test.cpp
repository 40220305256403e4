#include "core/tray/tooltip_countdown.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_test_support.hpp"

namespace stillwander {
namespace {

using std::chrono::milliseconds;
using testing::ManualScheduler;

TEST(MinutesAndSeconds, WritesMinutesUnboundedAndSecondsInTwoDigits) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {9, "0:09"}, {65, "1:05"}, {1500, "25:00"}, {3600, "60:00"}, {6001, "100:01"}};
  for (const auto& c : cases) EXPECT_EQ(minutes_and_seconds(c.seconds), c.text) << c.seconds;
}

class TooltipCountdownTest : public ::testing::Test {
 protected:
  ManualScheduler scheduler;
  // How late the timeouts fire: the clock runs this far ahead of the scheduler's due times.
  milliseconds late{0};
  std::vector<std::string> shown;

  std::unique_ptr<TooltipCountdown> count_down(std::int64_t seconds) {
    return std::make_unique<TooltipCountdown>(
        scheduler, [this] { return scheduler.now() + late; }, CountdownTooltip{"Focus - ", seconds, " left"},
        [this](const std::string& text) { shown.push_back(text); });
  }
};

TEST_F(TooltipCountdownTest, ShowsEachSecondAtOnceAndStopsAtZero) {
  auto countdown = count_down(61);
  EXPECT_EQ(shown, std::vector<std::string>{"Focus - 1:01 left"});
  scheduler.advance(milliseconds(999));
  EXPECT_EQ(shown.size(), 1u);
  scheduler.advance(milliseconds(1));
  EXPECT_EQ(shown.back(), "Focus - 1:00 left");
  scheduler.advance(milliseconds(60'000));
  EXPECT_EQ(shown.size(), 62u);
  EXPECT_EQ(shown.back(), "Focus - 0:00 left");
  // 0:00 stays, and nothing is left to wake the loop.
  EXPECT_EQ(scheduler.pending(), 0);
}

TEST_F(TooltipCountdownTest, LateTimeoutsNeitherDriftNorRepeat) {
  auto countdown = count_down(10);
  // Every timeout fires 700 ms late: the texts still follow the clock from the start.
  late = milliseconds(700);
  scheduler.advance(milliseconds(1000));
  EXPECT_EQ(shown.back(), "Focus - 0:09 left");
  // The next one, due 300 ms on, comes with 3.6 s gone since the start.
  late = milliseconds(2300);
  scheduler.advance(milliseconds(300));
  EXPECT_EQ(shown.back(), "Focus - 0:07 left") << "seconds that passed unseen are skipped";
  scheduler.advance(milliseconds(20'000));
  EXPECT_EQ(shown, (std::vector<std::string>{"Focus - 0:10 left", "Focus - 0:09 left", "Focus - 0:07 left",
                                             "Focus - 0:06 left", "Focus - 0:05 left", "Focus - 0:04 left",
                                             "Focus - 0:03 left", "Focus - 0:02 left", "Focus - 0:01 left",
                                             "Focus - 0:00 left"}));
}

TEST_F(TooltipCountdownTest, DestroyedItShowsNothingMore) {
  auto countdown = count_down(30);
  countdown.reset();
  scheduler.advance(milliseconds(5000));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(scheduler.pending(), 0);
}

}  // namespace
}  // namespace stillwander
