// The idle watch where no compositor tells the idle time: the X server's own (MIT-SCREEN-SAVER),
// read from an Xvfb of the test's own under a threshold of a second, with input made by moving the
// server's pointer. Idle is told at once when the threshold is already reached, with the moment
// of the last input; the return is told by the next reading, which comes 15 s later.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/presence/idle_watch.hpp"
#include "test_bus.hpp"
#include "test_x_server.hpp"

// Last: Xlib's macros (None, Status, Bool …) would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace stillwander::platform {
namespace {

using namespace std::chrono_literals;
using testing::TestBus;
using testing::TestXServer;
using testing::wait_until;
using DisplayPtr = GUniquePtr<Display, XCloseDisplay>;

constexpr std::chrono::seconds kThreshold = 1s;
// The X server counts in whole milliseconds, as the watch and this test do.
constexpr std::int64_t kRoundingMs = 5;

std::int64_t now_ms() { return g_get_real_time() / 1000; }

// What the watch told, in order: "idle" with the moment of the last input, or "active"; and when.
struct Report {
  std::string what;
  std::int64_t since_ms = 0;
  std::int64_t told_at_ms = 0;
};

class X11IdleTimeTest : public ::testing::Test {
 protected:
  // The server counts a move of its pointer as input, as it counts a mouse's.
  void move_pointer() {
    moves_ += 1;
    XWarpPointer(display_.get(), 0, DefaultRootWindow(display_.get()), 0, 0, 0, 0, 1 + moves_ % 2, 1);
    XSync(display_.get(), False);
  }

  std::chrono::milliseconds server_idle() {
    XScreenSaverInfo info{};
    XScreenSaverQueryInfo(display_.get(), DefaultRootWindow(display_.get()), &info);
    return std::chrono::milliseconds(info.idle);
  }

  void wait_for_server_idle(std::chrono::milliseconds idle) {
    // Nothing on the main loop tells when the server's idle time grows: it is looked at now and then.
    const SourceId tick(g_timeout_add(
        50, [](gpointer) noexcept -> gboolean { return G_SOURCE_CONTINUE; }, nullptr));
    wait_until([&] { return server_idle() >= idle; }, "the X server's idle time reaching the threshold");
  }

  TestBus test_bus_;  // where no compositor's idle monitor runs
  GObjectRef<GDBusConnection> bus_ = test_bus_.connect();
  TestXServer x_server_;
  DisplayPtr display_{XOpenDisplay(x_server_.display().c_str())};
  std::vector<Report> reports_;
  IdleWatch watch_{bus_.get(), display_.get(), recording()};

 private:
  IdleWatch::Handlers recording() {
    return {[this](std::int64_t since) {
              reports_.push_back({"idle", since, now_ms()});
            },
            [this] {
              reports_.push_back({"active", 0, now_ms()});
            }};
  }

  int moves_ = 0;
};

TEST_F(X11IdleTimeTest, TellsIdleWithTheLastInputAndTheReturnAtTheNextReading) {
  ASSERT_TRUE(display_) << "no connection to " << x_server_.display();
  const auto input_before = now_ms();
  move_pointer();
  const auto input_after = now_ms();
  wait_for_server_idle(kThreshold);

  const auto asked_at = now_ms();
  watch_.set_threshold(kThreshold);
  wait_until([&] { return !reports_.empty(); }, "the idle report");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].what, "idle");
  // The move of the pointer, give or take the time the reading took: no longer than from the
  // threshold set to the report.
  EXPECT_GE(reports_[0].since_ms, input_before - kRoundingMs);
  EXPECT_LE(reports_[0].since_ms, input_after + (reports_[0].told_at_ms - asked_at) + kRoundingMs);

  move_pointer();
  wait_until([&] { return reports_.size() > 1; }, "the return", 30s);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[1].what, "active");
}

}  // namespace
}  // namespace stillwander::platform
