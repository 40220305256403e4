#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/bridge/dispatcher.hpp"
#include "core/history/history_commands.hpp"
#include "core/history/history_service.hpp"
#include "store_test_support.hpp"
#include "test_support.hpp"

namespace stillwander::testing {

// A wall clock that stands where the test puts it.
class SetClock final : public WallClock {
 public:
  explicit SetClock(std::int64_t now_ms) : now_ms_(now_ms) {}
  std::int64_t now_ms() const override { return now_ms_; }
  void set(std::int64_t now_ms) { now_ms_ = now_ms; }

 private:
  std::atomic<std::int64_t> now_ms_;
};

// A save dialog that stays open until the test answers it.
class HeldSaveDialog final : public SaveDialog {
 public:
  struct Asked {
    std::string window_label;
    std::string suggested_name;
    bool operator==(const Asked&) const = default;
  };
  void ask(const std::string& window_label, const std::string& suggested_name,
           std::function<void(SaveChoice)> answer) override {
    asked.push_back({window_label, suggested_name});
    pending_ = std::move(answer);
  }
  void answer(SaveChoice choice) {
    ASSERT_TRUE(pending_) << "no dialog is open";
    std::exchange(pending_, nullptr)(std::move(choice));
  }
  std::vector<Asked> asked;

 private:
  std::function<void(SaveChoice)> pending_;
};

// Milliseconds since the epoch of a UTC date and time.
inline std::int64_t utc_ms(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0,
                           int millis = 0) {
  using namespace std::chrono;
  const auto moment =
      sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day))) +
      hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
  return duration_cast<milliseconds>(moment.time_since_epoch()).count();
}

// The permission bits of the file at `path` (a link followed).
inline mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Root reads and writes any file whatever its mode, so a test of what a user may not do runs
// its body (in_child) as another user, to whom `owned` is given. Answers what failed, or "".
inline std::string become_another_user_when_root(std::initializer_list<std::filesystem::path> owned) {
  if (::geteuid() != 0) return std::string();
  const uid_t nobody = 65534;
  for (const auto& path : owned)
    if (::chown(path.c_str(), nobody, nobody) != 0) return "could not give " + path.string() + " away";
  if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
    return std::string("could not become another user");
  return std::string();
}

// Runs fixed SQL on the file with a connection of the test's own, which stays open (and holds
// what the SQL took, such as a lock) until it goes.
class TestConnection {
 public:
  explicit TestConnection(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &connection_), SQLITE_OK) << file;
  }
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;
  ~TestConnection() { sqlite3_close(connection_); }
  void run(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    sqlite3_free(error);
  }

 private:
  sqlite3* connection_ = nullptr;
};

// The rows that SQL on the file answers, each column as text ("NULL" for null), read with a
// connection of the test's own.
inline std::vector<std::vector<std::string>> rows_of(const std::filesystem::path& file, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(connection);
  } else {
    char* error = nullptr;
    sqlite3_exec(
        connection, sql.c_str(),
        [](void* into, int columns, char** values, char**) {
          auto& row = static_cast<std::vector<std::vector<std::string>>*>(into)->emplace_back();
          for (int i = 0; i < columns; ++i) row.emplace_back(values[i] ? values[i] : "NULL");
          return 0;
        },
        &rows, &error);
    if (error) ADD_FAILURE() << sql << ": " << error;
    sqlite3_free(error);
  }
  sqlite3_close(connection);
  return rows;
}

inline Json event_json(std::int64_t when, std::string what, Json break_type, std::int64_t planned = 0,
                       std::int64_t actual = 0) {
  return {{"when", when},
          {"what", std::move(what)},
          {"breakType", std::move(break_type)},
          {"plannedSeconds", planned},
          {"actualSeconds", actual}};
}

// The history service on a file in a scratch folder, called through the bridge as the main
// window's page calls it, with the test's thread as the main thread.
class HistoryFixture : public ::testing::Test {
 protected:
  static constexpr std::int64_t kNow = 1778000000000;                                     // 2026-05-05T16:53:20Z
  static constexpr const char* kMovedAside = "history.sqlite3.corrupt-20260505T165320Z";  // kNow in UTC

  std::filesystem::path folder() const { return scratch_ / "com.stillwander.app"; }
  std::filesystem::path database() const { return folder() / "history.sqlite3"; }

  HistoryService& start(std::int64_t max_pages = HistoryDatabase::kDefaultMaxPages) {
    stop();
    service_.emplace(HistoryService::Parts{.database = database(),
                                           .clock = clock_,
                                           .main_thread = main_thread_,
                                           .save_dialog = dialog_,
                                           .max_pages = max_pages});
    dispatcher_.emplace(permissions_);
    register_history_commands(*dispatcher_, *service_);
    return *service_;
  }
  // As at the program's exit: what is queued is finished, then the service goes.
  void stop() {
    if (service_) service_->flush();
    dispatcher_.reset();
    service_.reset();
    main_thread_.run_pending();
  }
  void TearDown() override { stop(); }

  // Sends a call; its answer comes once the main thread runs it (see answer_of).
  std::shared_ptr<ReplyProbe> send(const std::string& command, const Json& args) {
    auto probe = std::make_shared<ReplyProbe>();
    dispatcher_->dispatch(Json{{"cmd", "plugin:history|" + command}, {"args", args}}.dump(), {"main", true},
                          probe->reply());
    return probe;
  }
  // Runs the main thread until the call is answered; answers how.
  CommandResult answer_of(const std::shared_ptr<ReplyProbe>& probe) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (probe->results.empty()) {
      if (main_thread_.run_pending() == 0) std::this_thread::yield();
      if (std::chrono::steady_clock::now() > give_up) return std::unexpected(std::string("never answered"));
    }
    EXPECT_EQ(probe->results.size(), 1u);
    return probe->results.front();
  }
  CommandResult call(const std::string& command, const Json& args = Json::object()) {
    return answer_of(send(command, args));
  }
  Json summary(std::int64_t from, std::int64_t to, const std::string& bucket = "day") {
    const auto answer = call("summary", {{"from", from}, {"to", to}, {"bucket", bucket}});
    EXPECT_TRUE(answer) << answer.error();
    return answer.value_or(Json());
  }

  ScratchFolder scratch_;
  SetClock clock_{kNow};
  QueuedMainThread main_thread_;
  HeldSaveDialog dialog_;
  const PermissionSet permissions_ = PermissionSet::compiled_in();
  std::optional<HistoryService> service_;
  std::optional<Dispatcher> dispatcher_;
};

}  // namespace stillwander::testing
