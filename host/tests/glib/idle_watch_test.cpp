// The idle watch on GNOME, against the fake desktop's idle monitor on a private bus of the test's
// own, whose idle time the test moves: idle is told once per absence with the moment of the last
// input, the return once, watches follow the threshold, only the compositor's connection is
// believed, and the compositor going away ends an idle report.

#include "platform/linux/presence/idle_watch.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/glib/glib_ptr.hpp"
#include "test_bus.hpp"

namespace stillwander::platform {
namespace {

using namespace std::chrono_literals;
using testing::TestBus;
using VariantPtr = GUniquePtr<GVariant, g_variant_unref>;

constexpr const char* kMonitorName = "org.gnome.Mutter.IdleMonitor";

// Runs the main loop until `done` says so; false after ten seconds without.
bool run_until(const std::function<bool()>& done) {
  const std::int64_t deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  // Wakes the loop now and then to look at the time.
  const SourceId tick(g_timeout_add(
      50, [](gpointer) noexcept -> gboolean { return G_SOURCE_CONTINUE; }, nullptr));
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  return done();
}

// Makes sure that whatever `peer` sent before now has been received on `bus` and dispatched:
// messages from one connection arrive in order, so its answer to a ping comes after them.
void catch_up(GDBusConnection* bus, const char* peer) {
  bool answered = false;
  g_dbus_connection_call(
      bus, peer, "/", "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
      [](GObject* bus, GAsyncResult* result, gpointer answered) noexcept {
        const VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr));
        *static_cast<bool*>(answered) = true;
      },
      &answered);
  ASSERT_TRUE(run_until([&] { return answered; })) << "no answer to a ping";
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// The fake desktop (host/tests/tools/fake_desktop.cpp) serving the idle monitor alone on the
// test's bus; its lines on stdout are collected while the main loop runs.
class FakeDesktop {
 public:
  FakeDesktop() {
    GErrorPtr error;
    process_ = GObjectRef<GSubprocess>::adopt(
        g_subprocess_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE),
                         out_ptr(error), STILLWANDER_FAKE_DESKTOP, "mutter-idle", nullptr));
    if (!process_) throw std::runtime_error(error->message);
    output_ =
        GObjectRef<GDataInputStream>::adopt(g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_.get())));
    read_line();
    if (!run_until([&] { return !lines_.empty(); }) || lines_.front() != "ready")
      throw std::runtime_error("the fake desktop did not get ready");
  }
  ~FakeDesktop() { end(); }
  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  // Carries out one of its commands; returns once its signals are on the bus.
  void command(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_TRUE(g_output_stream_write_all(g_subprocess_get_stdin_pipe(process_.get()), text.data(), text.size(),
                                          nullptr, nullptr, nullptr));
    const std::string done = R"({"done":")" + line + R"("})";
    ASSERT_TRUE(run_until([&] { return seen(done); })) << "no answer to " << line;
  }

  // Waits for its line about a call of the idle monitor's `method` with `args` (GVariant text).
  bool called(const std::string& method, const std::string& args) {
    const std::string call = R"({"args":")" + args + R"(","call":"org.gnome.Mutter.IdleMonitor.)" + method + R"("})";
    return run_until([&] { return seen(call); });
  }

  // Ends it, and so its name on the bus.
  void end() {
    if (!process_) return;
    g_cancellable_cancel(reading_.get());
    g_subprocess_force_exit(process_.get());
    g_subprocess_wait(process_.get(), nullptr, nullptr);
    process_.reset();
  }

 private:
  bool seen(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }

  void read_line() {
    g_data_input_stream_read_line_async(output_.get(), G_PRIORITY_DEFAULT, reading_.get(), on_line, this);
  }

  static void on_line(GObject* stream, GAsyncResult* result, gpointer self) noexcept {
    GCharPtr line(g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(stream), result, nullptr, nullptr));
    // Cancelled or at its end: the process is being ended.
    if (!line) return;
    static_cast<FakeDesktop*>(self)->lines_.emplace_back(line.get());
    static_cast<FakeDesktop*>(self)->read_line();
  }

  GObjectRef<GSubprocess> process_;
  GObjectRef<GDataInputStream> output_;
  GObjectRef<GCancellable> reading_ = GObjectRef<GCancellable>::adopt(g_cancellable_new());
  std::vector<std::string> lines_;
};

// What the watch told, in order: "idle" with the moment of the last input, or "active".
struct Report {
  std::string what;
  std::int64_t since_ms = 0;
};

class IdleWatchTest : public ::testing::Test {
 protected:
  std::int64_t now_ms() const { return g_get_real_time() / 1000; }

  bool reported(std::size_t count) {
    return run_until([&] { return reports_.size() >= count; }) && reports_.size() == count;
  }

  // The last input was `idle_ms` before a moment between `before` and now.
  void expect_idle_since(const Report& report, std::int64_t before, std::int64_t idle_ms) {
    EXPECT_EQ(report.what, "idle");
    EXPECT_GE(report.since_ms, before - idle_ms);
    EXPECT_LE(report.since_ms, now_ms() - idle_ms);
  }

  // Nothing more was told after everything the compositor had sent.
  void expect_no_more_reports(std::size_t count) {
    catch_up(bus_.get(), kMonitorName);
    EXPECT_EQ(reports_.size(), count);
  }

  TestBus test_bus_;
  GObjectRef<GDBusConnection> bus_ = test_bus_.connect();
  std::optional<FakeDesktop> desktop_{std::in_place};
  std::vector<Report> reports_;
  std::optional<IdleWatch> watch_{std::in_place, bus_.get(), nullptr, recording()};

 private:
  IdleWatch::Handlers recording() {
    return {[this](std::int64_t since) {
              reports_.push_back({"idle", since});
            },
            [this] { reports_.push_back({"active"}); }};
  }
};

TEST_F(IdleWatchTest, TellsIdleOncePerAbsenceAndTheReturn) {
  watch_->set_threshold(60s);
  ASSERT_TRUE(desktop_->called("AddIdleWatch", "(uint64 60000,)"));

  for (int absence = 0; absence < 2; ++absence) {
    const auto before = now_ms();
    desktop_->command("idle 60000");
    ASSERT_TRUE(reported(2 * absence + 1));
    expect_idle_since(reports_.back(), before, 60000);

    desktop_->command("idle 90000");
    expect_no_more_reports(2 * absence + 1);
    desktop_->command("input");
    ASSERT_TRUE(reported(2 * absence + 2));
    EXPECT_EQ(reports_.back().what, "active");
  }

  watch_.reset();
  EXPECT_TRUE(desktop_->called("RemoveWatch", "(uint32 1,)"))
      << "the compositor kept a watch of a watcher that is gone";
}

TEST_F(IdleWatchTest, FollowsTheThresholdFromTheIdleTimeAlreadyReached) {
  desktop_->command("idle 90000");
  watch_->set_threshold(60s);
  const auto before = now_ms();
  ASSERT_TRUE(reported(1));
  expect_idle_since(reports_.back(), before, 90000);

  // While away, a new threshold replaces the idle watch and the return is still told.
  watch_->set_threshold(120s);
  ASSERT_TRUE(desktop_->called("RemoveWatch", "(uint32 1,)"));
  ASSERT_TRUE(desktop_->called("AddIdleWatch", "(uint64 120000,)"));
  desktop_->command("idle 130000");
  expect_no_more_reports(1);
  desktop_->command("input");
  ASSERT_TRUE(reported(2));
  EXPECT_EQ(reports_.back().what, "active");

  // Stopped: every watch is removed and nothing is told.
  watch_->set_threshold(0s);
  ASSERT_TRUE(desktop_->called("RemoveWatch", "(uint32 3,)"));
  desktop_->command("idle 200000");
  desktop_->command("input");
  expect_no_more_reports(2);
}

TEST_F(IdleWatchTest, BelievesOnlyTheCompositorsConnection) {
  watch_->set_threshold(60s);
  ASSERT_TRUE(desktop_->called("AddIdleWatch", "(uint64 60000,)"));
  // The id of the idle watch is known by now, so a forged one would be taken for it.
  catch_up(bus_.get(), kMonitorName);

  // Another program fires every plausible watch, to everyone and to the watch's connection.
  const auto forger = test_bus_.connect();
  for (const char* destination : {static_cast<const char*>(nullptr), g_dbus_connection_get_unique_name(bus_.get())}) {
    for (guint32 id = 1; id <= 3; ++id) {
      g_dbus_connection_emit_signal(forger.get(), destination, "/org/gnome/Mutter/IdleMonitor/Core",
                                    "org.gnome.Mutter.IdleMonitor", "WatchFired", g_variant_new("(u)", id), nullptr);
    }
  }
  g_dbus_connection_flush_sync(forger.get(), nullptr, nullptr);
  catch_up(bus_.get(), g_dbus_connection_get_unique_name(forger.get()));
  // A forgery believed would have the idle time asked of the compositor: its answer is in too.
  expect_no_more_reports(0);

  desktop_->command("idle 60000");
  ASSERT_TRUE(reported(1));
}

TEST_F(IdleWatchTest, EndsAnIdleReportWhenTheCompositorGoes) {
  watch_->set_threshold(60s);
  ASSERT_TRUE(desktop_->called("AddIdleWatch", "(uint64 60000,)"));
  desktop_->command("idle 60000");
  ASSERT_TRUE(reported(1));

  desktop_->end();
  ASSERT_TRUE(reported(2)) << "no return told when the compositor went";
  EXPECT_EQ(reports_.back().what, "active");

  // A new compositor is used from the start: its idle watch is added at once.
  desktop_.emplace();
  ASSERT_TRUE(desktop_->called("AddIdleWatch", "(uint64 60000,)"));
  desktop_->command("idle 60000");
  ASSERT_TRUE(reported(3));
}

}  // namespace
}  // namespace stillwander::platform
