#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

#include "history_test_support.hpp"

namespace stillwander {
namespace {

using testing::event_json;
using testing::rows_of;
using testing::utc_ms;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// The process's time zone for one test, and back to what it was afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* before = ::getenv("TZ")) before_ = before;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;
  ~TimeZone() {
    if (before_)
      ::setenv("TZ", before_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> before_;
};

class HistorySummaryTest : public testing::HistoryFixture {};

Json row(const char* bucket, const char* what, Json break_type, int count, double minutes) {
  return {
      {"bucket", bucket}, {"what", what}, {"breakType", std::move(break_type)}, {"count", count}, {"minutes", minutes}};
}

// Berlin moves its clocks on the last Sundays of March (02:00 CET -> 03:00 CEST) and October
// (03:00 CEST -> 02:00 CET). The events sit around local midnight on both sides of each change,
// where a day taken in UTC or at a fixed offset falls on the wrong date.
TEST_F(HistorySummaryTest, CountsPerLocalDayAndMondayWeekAcrossBothDaylightSavingChanges) {
  const TimeZone berlin("Europe/Berlin");
  start();
  const Json events[] = {
      event_json(utc_ms(2026, 3, 28, 22, 30), "break-completed", "back", 60, 60),       // Sat 28 23:30 CET
      event_json(utc_ms(2026, 3, 28, 23, 30), "break-completed", "back", 60, 120),      // Sun 29 00:30 CET
      event_json(utc_ms(2026, 3, 29, 21, 30), "break-skipped", "eyes", 20, 0),          // Sun 29 23:30 CEST
      event_json(utc_ms(2026, 3, 29, 22, 30), "focus-completed", nullptr, 1500, 1500),  // Mon 30 00:30 CEST
      event_json(utc_ms(2026, 10, 24, 22, 30), "break-completed", "wrist", 30, 30),     // Sun 25 00:30 CEST
      event_json(utc_ms(2026, 10, 25, 1, 30), "break-snoozed", "eyes", 20, 0),          // Sun 25 02:30 CET, again
      event_json(utc_ms(2026, 10, 25, 22, 30), "break-completed", "wrist", 30, 90),     // Sun 25 23:30 CET
      event_json(utc_ms(2026, 10, 25, 23, 30), "natural-break", "back", 300, 300),      // Mon 26 00:30 CET
  };
  for (const auto& event : events) ASSERT_EQ(call("record", {{"event", event}}), Json()) << event;

  const std::int64_t from = utc_ms(2026, 3, 1), to = utc_ms(2026, 11, 30);
  EXPECT_EQ(
      summary(from, to, "day"),
      (Json{
          {"rows",
           {row("2026-03-28", "break-completed", "back", 1, 1.0), row("2026-03-29", "break-completed", "back", 1, 2.0),
            row("2026-03-29", "break-skipped", "eyes", 1, 0.0), row("2026-03-30", "focus-completed", nullptr, 1, 25.0),
            row("2026-10-25", "break-completed", "wrist", 2, 2.0), row("2026-10-25", "break-snoozed", "eyes", 1, 0.0),
            row("2026-10-26", "natural-break", "back", 1, 5.0)}},
          {"movedAside", nullptr}}));
  EXPECT_EQ(
      summary(from, to, "week"),
      (Json{{"rows",
             {row("2026-03-23", "break-completed", "back", 2, 3.0), row("2026-03-23", "break-skipped", "eyes", 1, 0.0),
              row("2026-03-30", "focus-completed", nullptr, 1, 25.0),
              row("2026-10-19", "break-completed", "wrist", 2, 2.0), row("2026-10-19", "break-snoozed", "eyes", 1, 0.0),
              row("2026-10-26", "natural-break", "back", 1, 5.0)}},
            {"movedAside", nullptr}}));
  // From is inclusive, to exclusive.
  EXPECT_EQ(
      summary(utc_ms(2026, 3, 28, 23, 30), utc_ms(2026, 3, 29, 22, 30), "day")["rows"],
      (Json{row("2026-03-29", "break-completed", "back", 1, 2.0), row("2026-03-29", "break-skipped", "eyes", 1, 0.0)}));
}

TEST_F(HistorySummaryTest, EventsPastTwoYearsAreDroppedBeforeTheFirstRecordOfARunNeverByARead) {
  using Rows = std::vector<std::vector<std::string>>;
  const TimeZone utc("UTC");
  start();
  const std::int64_t kept_since = kNow - 731 * kDayMs;
  for (const std::int64_t when : {kNow - 800 * kDayMs, kept_since - 1, kept_since, kNow - kDayMs})
    ASSERT_EQ(call("record", {{"event", event_json(when, "focus-completed", nullptr, 1500, 1500)}}), Json());
  // Kept while this run goes on: the retention is applied once a run.
  EXPECT_EQ(rows_of(database(), "SELECT COUNT(*) FROM events"), (Rows{{"4"}}));

  start();  // the next start of the program
  // A read writes nothing, so a file that may only be read still shows.
  EXPECT_EQ(summary(kNow - 800 * kDayMs, kNow)["rows"].size(), 3u);
  EXPECT_EQ(rows_of(database(), "SELECT COUNT(*) FROM events"), (Rows{{"4"}}));
  ASSERT_EQ(call("record", {{"event", event_json(kNow, "focus-completed", nullptr, 1500, 1500)}}), Json());
  const Json summed = summary(kNow - 800 * kDayMs, kNow);
  EXPECT_EQ(summed["rows"], (Json{row("2024-05-04", "focus-completed", nullptr, 1, 25.0),
                                  row("2026-05-04", "focus-completed", nullptr, 1, 25.0)}));
  EXPECT_EQ(rows_of(database(), R"(SELECT "when" FROM events ORDER BY "when")"),
            (Rows{{std::to_string(kept_since)}, {std::to_string(kNow - kDayMs)}, {std::to_string(kNow)}}));
}

}  // namespace
}  // namespace stillwander
