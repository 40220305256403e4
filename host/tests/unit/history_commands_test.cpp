/*
 * The history's commands are called here as the page calls them, and both their answers and the
 * rows left in the database are checked. Tables of cases pair the arguments with the refusal
 * expected, where an empty text means that the call succeeds. Each test has to call start() before
 * its first command. Refusals are compared in full, so the limits they quote are pinned along with
 * the wording.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "history_test_support.hpp"

namespace stillwander {
namespace {

using testing::event_json;
using testing::rows_of;

// 86,400,000 ms.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Every refusal of `record` in the table begins with this, so the cases hold only what follows.
constexpr const char* kRecordError = "Command plugin:history|record: argument `event` ";

class HistoryCommandsTest : public testing::HistoryFixture {};

TEST_F(HistoryCommandsTest, RecordTakesOnlyEventsWithinTheirBounds) {
  start();
  const std::string breaks_need_a_type = "member `breakType` must be one of back, wrist, eyes for ";
  // The upper bound is the last millisecond of the year 9999; the table tries it and the one after
  // it.
  const std::string when_bounds = "member `when` must be from 0 to 253402300799999 (ms since the epoch)";
  struct Case {
    Json args;
    std::string refusal;  // after "... argument `event` "; empty: taken
  };
  // A complete event with one member too many, so that nothing else can be the reason for the
  // refusal.
  Json extra = event_json(kNow, "break-completed", "eyes");
  extra["note"] = "hi";
  // For a focus event a missing `breakType` is as good as null, so this one is taken, while the
  // event without `when` below is refused.
  Json without_type = event_json(kNow, "focus-cancelled", nullptr);
  without_type.erase("breakType");
  Json without_when = event_json(kNow, "break-completed", "eyes");
  without_when.erase("when");
  // Bounds are tried on both sides: 0 and 86400 seconds are taken, -1 and 86401 refused. The
  // largest unsigned 64-bit `when` does not fit a signed one, and still has to be refused for its
  // range rather than wrap to -1 or fail as no integer.
  const Case cases[] = {
      {Json::object(), "is missing"},
      {{{"event", 5}}, "must be an object"},
      {{{"event", extra}}, "has a member other than when, what, breakType, plannedSeconds and actualSeconds"},
      {{{"event", without_when}}, "member `when` is missing"},
      {{{"event", event_json(kNow, "break-completed", "eyes")}}, ""},
      {{{"event", event_json(0, "focus-completed", nullptr, 0, 0)}}, ""},
      {{{"event", event_json(253402300799999, "natural-break", "back", 86400, 86400)}}, ""},
      {{{"event", without_type}}, ""},
      {{{"event", event_json(-1, "break-completed", "eyes")}}, when_bounds},
      {{{"event", event_json(253402300800000, "break-completed", "eyes")}}, when_bounds},
      {{{"event",
         {{"when", std::numeric_limits<std::uint64_t>::max()},
          {"what", "break-completed"},
          {"breakType", "eyes"},
          {"plannedSeconds", 0},
          {"actualSeconds", 0}}}},
       when_bounds},
      {{{"event",
         {{"when", 1.5},
          {"what", "break-completed"},
          {"breakType", "eyes"},
          {"plannedSeconds", 0},
          {"actualSeconds", 0}}}},
       "member `when` must be an integer"},
      {{{"event", {{"when", kNow}, {"what", 7}, {"breakType", "eyes"}, {"plannedSeconds", 0}, {"actualSeconds", 0}}}},
       "member `what` must be a string"},
      {{{"event", event_json(kNow, "break-paused", "eyes")}},
       "member `what` must be one of focus-completed, focus-cancelled, break-started, break-completed, "
       "break-skipped, break-snoozed, natural-break"},
      {{{"event", event_json(kNow, "focus-completed", "back")}}, "member `breakType` must be null for focus-completed"},
      {{{"event", event_json(kNow, "break-skipped", nullptr)}}, breaks_need_a_type + "break-skipped"},
      {{{"event", event_json(kNow, "natural-break", nullptr)}}, breaks_need_a_type + "natural-break"},
      {{{"event", event_json(kNow, "break-started", "neck")}}, breaks_need_a_type + "break-started"},
      {{{"event", event_json(kNow, "break-started", true)}}, "member `breakType` must be a string"},
      {{{"event", event_json(kNow, "break-completed", "wrist", 86401, 0)}},
       "member `plannedSeconds` must be from 0 to 86400 seconds"},
      {{{"event", event_json(kNow, "break-completed", "wrist", 0, -1)}},
       "member `actualSeconds` must be from 0 to 86400 seconds"},
  };
  // Counts the accepted cases, four in this table, so the row count at the end stays right when
  // cases are added.
  int taken = 0;
  for (const auto& [args, refusal] : cases) {
    SCOPED_TRACE(args.dump());
    if (refusal.empty()) {
      // A recorded event is answered with null.
      EXPECT_EQ(call("record", args), Json());
      ++taken;
    } else {
      EXPECT_EQ(call("record", args), std::unexpected(kRecordError + refusal));
    }
  }
  // Nothing refused reached the file.
  EXPECT_EQ(rows_of(database(), "SELECT COUNT(*) FROM events").at(0).at(0), std::to_string(taken));
}

TEST_F(HistoryCommandsTest, SummaryTakesRangesOfUpTo800DaysInDaysOrWeeks) {
  start();
  // 800 days are 69,120,000,000 ms. A range of exactly that length is answered, and one a
  // millisecond longer is refused.
  const std::int64_t kLongest = 800 * kDayMs;
  // The distance from kMin to kMax does not fit a signed 64-bit number. The refusal must still be
  // the one for too long a range, not the one for `to` before `from` that a wrapped difference of
  // -1 would suggest.
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    Json args;
    std::string refusal;  // empty: answered
  };
  const Case cases[] = {
      {{{"from", kNow}, {"to", kNow}, {"bucket", "day"}}, ""},
      {{{"from", kNow - kLongest}, {"to", kNow}, {"bucket", "week"}}, ""},
      {{{"to", kNow}, {"bucket", "day"}}, "Command plugin:history|summary: argument `from` is missing"},
      {{{"from", "today"}, {"to", kNow}, {"bucket", "day"}},
       "Command plugin:history|summary: argument `from` must be an integer"},
      {{{"from", kNow}, {"to", kNow - 1}, {"bucket", "day"}},
       "Command plugin:history|summary: argument `to` must not be before `from`"},
      {{{"from", kNow - kLongest - 1}, {"to", kNow}, {"bucket", "day"}},
       "Command plugin:history|summary: argument `to` must be at most 800 days after `from`"},
      {{{"from", kMin}, {"to", kMax}, {"bucket", "day"}},
       "Command plugin:history|summary: argument `to` must be at most 800 days after `from`"},
      {{{"from", kNow}, {"to", kNow}, {"bucket", "month"}},
       "Command plugin:history|summary: argument `bucket` must be \"day\" or \"week\""},
      {{{"from", kNow}, {"to", kNow}}, "Command plugin:history|summary: argument `bucket` is missing"},
  };
  for (const auto& [args, refusal] : cases) {
    SCOPED_TRACE(args.dump());
    // Nothing has been recorded, so an accepted range gives no rows, and `movedAside` is null
    // because no damaged file was set aside.
    const auto answer = call("summary", args);
    if (refusal.empty())
      EXPECT_EQ(answer, (Json{{"rows", Json::array()}, {"movedAside", nullptr}}));
    else
      EXPECT_EQ(answer, std::unexpected(refusal));
  }
}

TEST_F(HistoryCommandsTest, ClearRemovesEveryEventAndOnlyTheMainWindowsPageMayCall) {
  start();
  // Without a row to remove, the count of 0 after the clear would prove nothing.
  ASSERT_EQ(call("record", {{"event", event_json(kNow, "break-completed", "eyes")}}), Json());
  EXPECT_EQ(call("clear"), Json());
  EXPECT_EQ(rows_of(database(), "SELECT COUNT(*) FROM events").at(0).at(0), "0");

  // The arguments are empty, which `record` and `summary` would refuse from the main window too.
  // The ACL text in the reply shows that permission is checked before the arguments.
  for (const char* command : {"record", "summary", "clear", "export"}) {
    testing::ReplyProbe refused;
    // Dispatched directly in order to name another window, "settings", as the caller.
    dispatcher_->dispatch(Json{{"cmd", std::string("plugin:history|") + command}, {"args", Json::object()}}.dump(),
                          {"settings", true}, refused.reply());
    // The refusal is there as soon as dispatch returns, and is given once.
    ASSERT_EQ(refused.results.size(), 1u);
    EXPECT_EQ(refused.results.front(),
              std::unexpected("Command plugin:history|" + std::string(command) + " not allowed by ACL"));
  }
}

}  // namespace
}  // namespace stillwander
