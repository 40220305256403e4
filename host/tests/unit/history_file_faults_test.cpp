// The history's file as other programs may leave it: a link at its place, another program's
// database, a file the user may only read, a file another program keeps locked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history_test_support.hpp"
#include "test_log.hpp"

namespace stillwander {
namespace {

namespace fs = std::filesystem;
using testing::event_json;
using testing::file_text;
using testing::folder_entries;
using testing::mode_of;
using testing::rows_of;
using testing::write_text;
using Rows = std::vector<std::vector<std::string>>;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// What another program may have at a path: a database of its own, an empty file, a text file.
struct Found {
  const char* name;
  std::function<void(const fs::path&)> make;
};
const Found kOthersFiles[] = {
    {"another program's database",
     [](const fs::path& file) {
       testing::TestConnection(file).run("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('theirs')");
     }},
    {"an empty file", [](const fs::path& file) { write_text(file, ""); }},
    {"a text file", [](const fs::path& file) { write_text(file, "notes of another program\n"); }},
};

class HistoryFileFaultsTest : public testing::HistoryFixture {
 protected:
  Json a_break() { return {{"event", event_json(kNow, "break-completed", "eyes", 20, 20)}}; }
  Json today() { return summary(kNow - kDayMs, kNow + 1); }
  std::string count() { return rows_of(database(), "SELECT COUNT(*) FROM events").at(0).at(0); }
  std::string kept_aside_line() const {
    return "Stillwander: the history " + database().string() + " was damaged; it was kept as " +
           (folder() / kMovedAside).string() + " and a new one started";
  }
};

// Opened through the link, the history would add its table to another program's database, switch
// it to WAL for good and change its mode; so the link is kept aside as a damaged file is.
TEST_F(HistoryFileFaultsTest, ALinkAtTheFilesPlaceIsKeptAsideAndWhatItPointsToIsNeverTouched) {
  for (const auto& [name, make] : kOthersFiles) {
    SCOPED_TRACE(name);
    fs::remove_all(scratch_.path() / "theirs");
    fs::remove_all(folder());
    fs::create_directories(scratch_.path() / "theirs");
    fs::create_directories(folder());
    const fs::path theirs = scratch_.path() / "theirs" / "their.sqlite3";
    make(theirs);
    fs::permissions(theirs, fs::perms(0644));
    fs::create_symlink(theirs, database());
    const auto before = file_text(theirs);

    start();
    const testing::LogCapture log;
    EXPECT_EQ(today(), (Json{{"rows", Json::array()}, {"movedAside", kMovedAside}}));
    ASSERT_EQ(call("record", a_break()), Json());
    stop();

    EXPECT_EQ(log.lines(), std::vector<std::string>{kept_aside_line()});
    EXPECT_EQ(file_text(theirs), before);
    EXPECT_EQ(mode_of(theirs), 0644u);
    EXPECT_EQ(folder_entries(scratch_.path() / "theirs"), std::vector<std::string>{"their.sqlite3"});
    EXPECT_EQ(fs::read_symlink(folder() / kMovedAside), theirs);
    EXPECT_FALSE(fs::is_symlink(database()));
    EXPECT_EQ(mode_of(database()), 0600u);
    EXPECT_EQ(count(), "1");
  }
}

// A link to nothing would have SQLite make the file it names, wherever that is.
TEST_F(HistoryFileFaultsTest, ALinkToNothingIsKeptAsideAndNothingIsMadeWhereItPoints) {
  fs::create_directories(folder());
  const fs::path nowhere = scratch_.path() / "nowhere.sqlite3";
  fs::create_symlink(nowhere, database());
  start();
  EXPECT_EQ(today()["movedAside"], kMovedAside);
  ASSERT_EQ(call("record", a_break()), Json());
  EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
  EXPECT_EQ(fs::read_symlink(folder() / kMovedAside), nowhere);
  EXPECT_EQ(count(), "1");
}

// Tables of another program where the history's file should be: not taken over, not changed,
// whatever its user_version says.
TEST_F(HistoryFileFaultsTest, AnotherProgramsDatabaseIsKeptAsideUnchanged) {
  for (const char* version : {"0", "1"}) {
    SCOPED_TRACE(std::string("user_version ") + version);
    fs::remove_all(folder());
    fs::create_directories(folder());
    testing::TestConnection(database())
        .run(std::string("CREATE TABLE notes (text TEXT); PRAGMA user_version = ") + version);
    fs::permissions(database(), fs::perms(0644));
    const auto before = file_text(database());

    start();
    const testing::LogCapture log;
    ASSERT_EQ(call("record", a_break()), Json());
    EXPECT_EQ(today()["movedAside"], kMovedAside);
    stop();

    EXPECT_EQ(log.lines(), std::vector<std::string>{kept_aside_line()});
    EXPECT_EQ(file_text(folder() / kMovedAside), before);
    EXPECT_EQ(mode_of(folder() / kMovedAside), 0644u);
    EXPECT_EQ(count(), "1");
  }
}

// Every open once dropped the events past the retention first, so a file that may only be read
// could not even be shown.
TEST_F(HistoryFileFaultsTest, AFileThatMayOnlyBeReadIsStillShown) {
  fs::create_directories(folder());
  const std::string answers = testing::in_child(
      [this] {
        return testing::become_another_user_when_root({scratch_.path(), folder()});
      },
      [this] {
        Json answers = Json::array();
        start();
        if (!call("record", a_break())) return std::string("could not record");
        stop();
        fs::permissions(database(), fs::perms(0400));
        start();
        answers.push_back(today()["rows"].size());
        const auto recorded = call("record", a_break());
        answers.push_back(recorded ? Json() : Json(recorded.error()));
        stop();
        return answers.dump();
      });
  EXPECT_EQ(answers.substr(answers.rfind('\n') + 1),
            (Json{1, "History could not be saved: attempt to write a readonly database"}).dump())
      << answers;
}

// Each call waits for the lock a while; at exit the waits must not add up past what a session
// manager allows. The deadline here is short, and the bound generous for a busy machine, yet
// well below one wait for the lock (5 s), let alone six.
TEST_F(HistoryFileFaultsTest, AFlushAgainstALockedFileEndsAtItsDeadlineAndSaysHowManyCallsWereDropped) {
  HistoryService& service = start();
  ASSERT_EQ(call("record", a_break()), Json());
  testing::TestConnection holder(database());
  holder.run(
      "BEGIN IMMEDIATE; INSERT INTO events (\"when\", what, planned_seconds, actual_seconds) "
      "VALUES (0, 'theirs', 0, 0)");

  std::vector<std::shared_ptr<testing::ReplyProbe>> queued;
  for (int i = 0; i < 6; ++i) queued.push_back(send("record", a_break()));
  const testing::LogCapture log;
  const auto began = std::chrono::steady_clock::now();
  service.flush(std::chrono::milliseconds(200));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(4000));
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"Stillwander: the history did not finish in time; 6 of its calls were dropped"});

  holder.run("ROLLBACK");
  ASSERT_EQ(call("record", a_break()), Json());  // served again once the file is free
  EXPECT_EQ(count(), "2");
}

TEST_F(HistoryFileFaultsTest, AFlushWithinItsDeadlineLosesNothingAndSaysNothing) {
  HistoryService& service = start();
  std::vector<std::shared_ptr<testing::ReplyProbe>> queued;
  for (int i = 0; i < 6; ++i) queued.push_back(send("record", a_break()));
  const testing::LogCapture log;
  service.flush();
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  EXPECT_EQ(count(), "6");
}

}  // namespace
}  // namespace stillwander
