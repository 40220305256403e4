/*
 * Runs the history service against a real SQLite file in a scratch folder and judges it from
 * outside: by the answers to bridge calls, and by the rows, bytes, permission bits and folder
 * entries it leaves. The tests put the folder into some state, then call start() and send calls.
 * Because the file is opened by the first call and not by start(), anything planted beforehand is
 * met by that call. stop() flushes the service and lets its connection go, so it comes before
 * steps that wipe the folder or need the file at rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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

// Folds both outcomes into one JSON value, so that answers gathered in a child process can come
// back as text. A call that succeeds with nothing to say becomes {"value": null}, which stays
// distinct from {"error": "..."}.
Json as_json(const CommandResult& result) {
  return result ? Json{{"value", *result}} : Json{{"error", result.error()}};
}

class HistoryStorageTest : public testing::HistoryFixture {
 protected:
  // The event is stamped kNow, and a summary leaves out its upper bound, so the summaries here end
  // at kNow + 1 to take it in. Varying `planned` makes records that can be told apart.
  Json a_break(std::int64_t planned = 20) {
    return {{"event", event_json(kNow, "break-completed", "eyes", planned, 20)}};
  }
  // Reads over a connection of its own, so it sees only committed rows. The number comes back as
  // text, such as "10".
  std::string count() { return rows_of(database(), "SELECT COUNT(*) FROM events").at(0).at(0); }
};

TEST_F(HistoryStorageTest, ANewFileAndAnEmptyOneAreMadeTheCurrentSchemaInWalModeTheUsersAlone) {
  for (const bool empty_file_there : {false, true}) {
    SCOPED_TRACE(empty_file_there ? "an empty file" : "no folder yet");
    fs::remove_all(folder());
    if (empty_file_there) {
      fs::create_directory(folder());
      write_text(database(), "");
      // Starts wider than the 0600 expected below, so the check shows that the mode of a file
      // already there is narrowed too.
      fs::permissions(database(), fs::perms(0644));
    }
    start();
    // Opened on the first call, not before.
    EXPECT_EQ(fs::exists(database()), empty_file_there);
    ASSERT_EQ(call("record", a_break()), Json());

    EXPECT_EQ(rows_of(database(), "PRAGMA user_version"), (Rows{{"1"}}));
    EXPECT_EQ(rows_of(database(), "PRAGMA journal_mode"), (Rows{{"wal"}}));
    EXPECT_EQ(rows_of(database(), "SELECT type, name FROM sqlite_master ORDER BY name"),
              (Rows{{"table", "events"}, {"index", "events_by_when"}}));
    EXPECT_EQ(rows_of(database(), R"(SELECT "when", what, break_type, planned_seconds, actual_seconds FROM events)"),
              (Rows{{std::to_string(kNow), "break-completed", "eyes", "20", "20"}}));
    // In the other pass the test made the folder itself, so its mode says nothing about the
    // service.
    if (!empty_file_there) {
      EXPECT_EQ(mode_of(folder()), 0700u);
    }
    // Checked before stop(), because SQLite removes the -wal and -shm files when the last
    // connection closes cleanly.
    for (const char* name : {"history.sqlite3", "history.sqlite3-wal", "history.sqlite3-shm"})
      EXPECT_EQ(mode_of(folder() / name), 0600u) << name;
    // The next pass deletes the folder before it calls start(), so the service has to let go of
    // the file here.
    stop();
  }
}

TEST_F(HistoryStorageTest, AFileOfANewerVersionIsRefusedEveryTimeAndLeftAsItIs) {
  fs::create_directory(folder());
  // The connection is a temporary that closes at the end of this statement, so the bytes read next
  // are those of a file at rest.
  testing::TestConnection(database()).run("CREATE TABLE events (x); PRAGMA user_version = 2");
  const auto before = file_text(database());
  start();
  const std::string reason =
      "the history file is of a newer version of Stillwander (schema 2; this version knows up to 1), so it is left "
      "as it is";
  // The three commands share one reason and differ only in the prefix. Asking three times shows
  // that the refusal holds beyond the first call.
  EXPECT_EQ(call("record", a_break()), std::unexpected("History could not be saved: " + reason));
  EXPECT_EQ(call("summary", {{"from", 0}, {"to", kDayMs}, {"bucket", "day"}}),
            std::unexpected("History could not be read: " + reason));
  EXPECT_EQ(call("clear"), std::unexpected("History could not be cleared: " + reason));
  EXPECT_EQ(file_text(database()), before);
  // No copy moved aside and no -wal or -shm beside it: a newer schema is not handled as damage.
  EXPECT_EQ(folder_entries(folder()), (std::vector<std::string>{"history.sqlite3"}));
}

// Damage that SQLite finds when it opens the file, and damage that only its check finds.
TEST_F(HistoryStorageTest, ADamagedFileIsKeptAsideWithItsLogAndTheCallGoesOnInANewOne) {
  // `damage` runs on a wiped folder and must leave a history file behind with no service holding
  // it open.
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const std::string garbage(8192, '\xA7');
  const Case cases[] = {
      {"not a database at all",
       [&] {
         fs::create_directories(folder());
         write_text(database(), garbage);
         write_text(folder() / "history.sqlite3-wal", "a log of no database");
         write_text(folder() / "history.sqlite3-shm", "an index of no log");
       }},
      {"a database with one page overwritten",
       [&] {
         start();
         // Enough rows to spread the database over several pages, so that there is a second page
         // to overwrite.
         for (int i = 0; i < 300; ++i) ASSERT_EQ(call("record", a_break(i)), Json());
         stop();  // the log is folded into the file and removed
         ASSERT_EQ(folder_entries(folder()), (std::vector<std::string>{"history.sqlite3"}));
         // Opening with both in and out keeps the existing content; out alone would truncate the
         // file. The first page, which holds the header, stays intact, so the file still looks
         // like a database when it is opened.
         std::fstream file(database(), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(4096);  // the second page
         file.write(garbage.data(), 4096);
       }},
  };
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(folder());
    damage();
    const auto damaged = file_text(database());

    start();
    // Capturing has to begin before the first call, since that is when the file is opened and the
    // damage reported.
    const testing::LogCapture log;
    // The call that meets the damage still succeeds, with an empty history and the name of the
    // kept file. That name is predictable because the fixture's clock stands at kNow.
    EXPECT_EQ(summary(kNow - kDayMs, kNow + 1), (Json{{"rows", Json::array()}, {"movedAside", kMovedAside}}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Stillwander: the history " + database().string() +
                                                    " was damaged; it was kept as " +
                                                    (folder() / kMovedAside).string() + " and a new one started"});
    EXPECT_EQ(file_text(folder() / kMovedAside), damaged);
    ASSERT_EQ(call("record", a_break()), Json());
    EXPECT_EQ(count(), "1");
    // Told for the rest of this run, so a page loaded later shows it too.
    EXPECT_EQ(summary(kNow - kDayMs, kNow + 1)["movedAside"], kMovedAside);
    // The log goes with the file: SQLite made one for the file in WAL mode as it opened it.
    EXPECT_EQ(folder_entries(folder()),
              (std::vector<std::string>{"history.sqlite3", "history.sqlite3-shm", "history.sqlite3-wal", kMovedAside,
                                        std::string(kMovedAside) + "-shm", std::string(kMovedAside) + "-wal"}));

    start();  // the next run has nothing to tell
    EXPECT_EQ(summary(kNow - kDayMs, kNow + 1)["movedAside"], nullptr);
    stop();
  }
}

// A folder the user may not write in. Root writes anywhere, so there the calls are made in a
// child process that has become another user.
TEST_F(HistoryStorageTest, AnUnwritableFolderFailsEachCallClearlyUntilItIsWritableAgain) {
  fs::create_directory(folder());
  const std::string answers = testing::in_child(
      [this] {
        return testing::become_another_user_when_root({scratch_.path(), folder()});
      },
      [this] {
        Json answers = Json::array();
        // Owner may list and enter the folder but create nothing in it, so the database file
        // cannot be made.
        fs::permissions(folder(), fs::perms(0500));
        start();
        answers.push_back(as_json(call("record", a_break())));
        answers.push_back(as_json(call("summary", {{"from", kNow - kDayMs}, {"to", kNow + 1}, {"bucket", "day"}})));
        // The service is not restarted here, so the next record succeeds only if a failed open is
        // tried again on a later call.
        fs::permissions(folder(), fs::perms(0700));
        answers.push_back(as_json(call("record", a_break())));
        answers.push_back(as_json(call("summary", {{"from", kNow - kDayMs}, {"to", kNow + 1}, {"bucket", "day"}})));
        stop();
        return answers.dump();
      });
  // The count of 1 shows that the record refused earlier was dropped and not saved up for later.
  // Its 20 seconds come out as 20 / 60 minutes.
  const Json expected{
      {{"error", "History could not be saved: unable to open database file"}},
      {{"error", "History could not be read: unable to open database file"}},
      {{"value", nullptr}},
      {{"value",
        {{"rows",
          {{{"bucket", "2026-05-05"},
            {"what", "break-completed"},
            {"breakType", "eyes"},
            {"count", 1},
            {"minutes", 20 / 60.0}}}},
         {"movedAside", nullptr}}}},
  };
  // Only the last line is compared, as other output may come before it. Without a newline rfind
  // gives npos, and npos + 1 wraps to 0, which takes the whole text.
  EXPECT_EQ(answers.substr(answers.rfind('\n') + 1), expected.dump()) << answers;
}

// SQLite's own limit on the file's size fails a write the way a full disk does.
TEST_F(HistoryStorageTest, AFullFileFailsTheRecordClearlyAndTakesRecordsAgainOnceThereIsRoom) {
  // Caps the database at 5 pages, few enough to fill quickly.
  start(5);
  int recorded = 0;
  CommandResult last;
  // Stops at the first refused record and leaves its error in `last`. `recorded` grows only after
  // a success, so it equals the rows written; the bound of 5000 ends the loop if the limit never
  // bites.
  for (; recorded < 5000 && (last = call("record", a_break())); ++recorded) {
  }
  EXPECT_EQ(last, std::unexpected(std::string("History could not be saved: database or disk is full")));
  // Shows that the limit was reached by adding rows, not already while the tables were being made.
  ASSERT_GT(recorded, 10);
  EXPECT_EQ(summary(kNow - kDayMs, kNow + 1)["rows"][0]["count"], recorded);
  ASSERT_EQ(call("clear"), Json());
  EXPECT_EQ(call("record", a_break()), Json());
  EXPECT_EQ(count(), "1");
}

// Records from several threads at once: every one is written, each thread's in its order, and
// those still queued when the service ends are written before it goes.
TEST_F(HistoryStorageTest, RecordsFromSeveralThreadsAllLandInTheOrderOfEachThread) {
  constexpr int kThreads = 4, kEach = 25;
  HistoryService& service = start();
  // Sized before the threads start and not resized afterwards, so each thread can use its own
  // element through the shared reference.
  std::vector<testing::ReplyProbe> probes(kThreads);
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&service, &probes, thread] {
      for (int i = 0; i < kEach; ++i) {
        // The two durations serve as labels: planned_seconds is the position within the thread,
        // actual_seconds the thread's number.
        service.record({.when_ms = kNow,
                        .what = "break-skipped",
                        .break_type = "back",
                        .planned_seconds = i,
                        .actual_seconds = thread},
                       probes[thread].reply());
      }
    });
  }
  // Joined before stop(), which destroys the service the threads are calling.
  for (auto& thread : threads) thread.join();
  stop();  // flushes, then ends

  const Rows rows = rows_of(database(), "SELECT actual_seconds, planned_seconds FROM events ORDER BY id");
  ASSERT_EQ(rows.size(), std::size_t{kThreads * kEach});
  // Holds the position expected next from each thread. Rows of different threads may interleave
  // freely, but those of thread 2, say, must read 0, 1, 2 and so on up to 24.
  std::vector<int> next(kThreads, 0);
  for (const auto& row : rows) {
    const int thread = std::stoi(row[0]);
    EXPECT_EQ(std::stoi(row[1]), next[thread]++) << "thread " << thread;
  }
  for (int thread = 0; thread < kThreads; ++thread) EXPECT_EQ(next[thread], kEach);
}

// All ten calls are sent before the main thread runs anything, so several can be outstanding at
// once. answer_of() then runs the main thread until each probe has its one result. The rows are
// counted without stopping the service, so they must already be committed for the other connection
// to see them.
TEST_F(HistoryStorageTest, EveryRecordIsAnsweredOnTheMainThreadOnceCommitted) {
  start();
  std::vector<std::shared_ptr<testing::ReplyProbe>> sent;
  for (int i = 0; i < 10; ++i) sent.push_back(send("record", a_break(i)));
  for (const auto& probe : sent) {
    EXPECT_EQ(answer_of(probe), Json());
  }
  EXPECT_EQ(count(), "10");
}

}  // namespace
}  // namespace stillwander
