/*
 * The CSV export is tested from its parts up to the whole command. First come the quoting of a
 * field and the writing of UTC times, as plain functions; then the export, which asks for a place
 * through a save dialog that the test holds open and answers itself. That lets a test look at the
 * time between question and answer, when no reply may have been sent and a second export is
 * refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/history/history_csv.hpp"
#include "core/time/utc_time.hpp"
#include "history_test_support.hpp"

namespace stillwander {
namespace {

namespace fs = std::filesystem;
using testing::event_json;
using testing::file_text;
using testing::HeldSaveDialog;
using testing::mode_of;
using testing::utc_ms;
using testing::write_text;

// A comma, a quote, a line feed or a carriage return brings quotes around the field; an empty text
// and letters beyond ASCII do not.
TEST(CsvField, QuotesOnlyWhatNeedsItAndDoublesQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"break-completed", "break-completed"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"ünïcode", "ünïcode"},
  };
  for (const auto& [value, field] : cases) EXPECT_EQ(csv_field(value), field) << value;
}

TEST(UtcTimeText, WritesEachStyleWithMillisecondsWhereAsked) {
  // The 123 ms appear in the two styles with milliseconds and are dropped, not rounded, in
  // kCompact.
  const std::int64_t moment = utc_ms(2027, 1, 3, 18, 9, 52, 123);
  EXPECT_EQ(utc_time_text(moment, UtcStyle::kExtendedMillis), "2027-01-03T18:09:52.123Z");
  EXPECT_EQ(utc_time_text(moment, UtcStyle::kCompactMillis), "20270103T180952.123Z");
  EXPECT_EQ(utc_time_text(moment, UtcStyle::kCompact), "20270103T180952Z");
  EXPECT_EQ(utc_time_text(0, UtcStyle::kExtendedMillis), "1970-01-01T00:00:00.000Z");
  // Ties the constant to the last millisecond with a four-digit year.
  EXPECT_EQ(utc_time_text(kLatestEventMs, UtcStyle::kExtendedMillis), "9999-12-31T23:59:59.999Z");
}

// Moments given as the seconds `date -u +%s` says, so the calendar is checked against another.
TEST(UtcTimeText, CountsLeapYearsCenturiesAndYearsPast3000) {
  // 2000 can be divided by 400 and has a 29 February; 2100 can be divided only by 100 and has
  // none, so the two moments around its end of February are 1 ms apart.
  const std::pair<std::int64_t, const char*> cases[] = {
      {951'782'400'000, "2000-02-29T00:00:00.000Z"},    // a century that is a leap year
      {4'107'542'399'999, "2100-02-28T23:59:59.999Z"},  // one that is not
      {4'107'542'400'000, "2100-03-01T00:00:00.000Z"},  {946'684'799'999, "1999-12-31T23:59:59.999Z"},
      {32'535'216'000'000, "3001-01-01T00:00:00.000Z"},  // past what Windows' gmtime_s takes
  };
  for (const auto& [moment, text] : cases) EXPECT_EQ(utc_time_text(moment, UtcStyle::kExtendedMillis), text);
}

class HistoryExportTest : public testing::HistoryFixture {};

TEST_F(HistoryExportTest, WritesEveryEventInTimeOrderAsCsvWhereTheUserChoseReadableByTheUserAlone) {
  start();
  // Recorded out of order on purpose. The first and the third share one millisecond, and the file
  // must list them in the order they were recorded.
  for (const Json& event : {event_json(utc_ms(2027, 1, 3, 18, 9, 52, 123), "break-completed", "eyes", 20, 18),
                            event_json(utc_ms(2027, 1, 3, 17, 40), "focus-completed", nullptr, 1500, 1500),
                            event_json(utc_ms(2027, 1, 3, 18, 9, 52, 123), "break-snoozed", "back", 300, 0)})
    ASSERT_EQ(call("record", {{"event", event}}), Json());
  // A file the user chose to replace: its content and its wider mode both go.
  const fs::path chosen = scratch_ / "chosen.csv";
  write_text(chosen, "an older export");
  fs::permissions(chosen, fs::perms(0644));

  // send() does not wait for the answer. Running the main thread's pending work brings up the
  // dialog, and the reply has to stay open until dialog_.answer().
  const auto exported = send("export", Json::object());
  main_thread_.run_pending();
  EXPECT_TRUE(exported->results.empty()) << "answered before the user chose";
  ASSERT_EQ(dialog_.asked, (std::vector<HeldSaveDialog::Asked>{{"main", "stillwander-history.csv"}}));
  dialog_.answer(chosen);
  EXPECT_EQ(answer_of(exported), (Json{{"saved", true}, {"rows", 3}}));

  // A null break type becomes an empty field, and every line, the last included, ends with CR LF.
  EXPECT_EQ(file_text(chosen),
            "when,what,break_type,planned_seconds,actual_seconds\r\n"
            "2027-01-03T17:40:00.000Z,focus-completed,,1500,1500\r\n"
            "2027-01-03T18:09:52.123Z,break-completed,eyes,20,18\r\n"
            "2027-01-03T18:09:52.123Z,break-snoozed,back,300,0\r\n");
  // The replaced file had 0644; the export leaves it to its owner alone.
  EXPECT_EQ(mode_of(chosen), 0600u);
  EXPECT_EQ(testing::folder_entries(scratch_.path()),
            (std::vector<std::string>{"chosen.csv", "com.stillwander.app"}));  // no temporary left
}

TEST_F(HistoryExportTest, OneExportAtATimeAndEachEndOfTheDialogIsAnswered) {
  start();
  struct Case {
    const char* name;
    SaveChoice choice;
    CommandResult answer;
  };
  // The cases share one history and run in turn, so each also shows that the end before it, even a
  // failure, made room for the next export.
  const Case cases[] = {
      {"cancelled", std::nullopt, Json{{"saved", false}}},
      {"the dialog failed", std::unexpected(std::string("the portal went away")),
       std::unexpected(std::string("History could not be exported: the portal went away"))},
      {"a place that cannot take the file", scratch_ / "chosen.csv" / "inside-a-file.csv",
       std::unexpected("History could not be exported: could not create the folder " +
                       (scratch_ / "chosen.csv").string() + ": Not a directory")},
      {"an empty history", scratch_ / "empty.csv", Json{{"saved", true}, {"rows", 0}}},
  };
  // With a plain file at this path, no folder can be made there, which is what the third case
  // needs in order to fail.
  write_text(scratch_ / "chosen.csv", "a file, not a folder");
  for (const auto& [name, choice, answer] : cases) {
    SCOPED_TRACE(name);
    const auto exported = send("export", Json::object());
    // The first export still waits for its dialog, so this one is refused at once.
    EXPECT_EQ(call("export"), std::unexpected(std::string("An export is already under way")));
    dialog_.answer(choice);
    EXPECT_EQ(answer_of(exported), answer);
  }
  // An empty history still gives the header line.
  EXPECT_EQ(file_text(scratch_ / "empty.csv"), "when,what,break_type,planned_seconds,actual_seconds\r\n");
  EXPECT_EQ(dialog_.asked.size(), 4u);  // the refused calls asked nothing
}

}  // namespace
}  // namespace stillwander
