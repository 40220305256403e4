// A session bus of the test's own: a dbus-daemon that GLib starts and ends. While it is up, it
// is also the session bus of every program the test starts (DBUS_SESSION_BUS_ADDRESS).
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::testing {

class TestBus {
 public:
  TestBus() { g_test_dbus_up(daemon_.get()); }
  ~TestBus() { g_test_dbus_down(daemon_.get()); }
  TestBus(const TestBus&) = delete;
  TestBus& operator=(const TestBus&) = delete;

  // A new connection of its own.
  platform::GObjectRef<GDBusConnection> connect() const {
    const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return platform::GObjectRef<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(daemon_.get()), flags, nullptr, nullptr, nullptr));
  }

 private:
  platform::GObjectRef<GTestDBus> daemon_ = platform::GObjectRef<GTestDBus>::adopt(g_test_dbus_new(G_TEST_DBUS_NONE));
};

// Runs the default main context until `done` holds; fails, saying `what`, after `within` instead
// of hanging the suite.
inline void wait_until(const std::function<bool()>& done, const char* what,
                       std::chrono::seconds within = std::chrono::seconds(10)) {
  struct Deadline {
    bool passed = false;
    platform::SourceId source;
  } deadline;
  deadline.source = platform::SourceId(g_timeout_add_seconds(
      static_cast<guint>(within.count()),
      [](gpointer data) noexcept -> gboolean {
        auto& deadline = *static_cast<Deadline*>(data);
        deadline.passed = true;
        deadline.source.ended();
        return G_SOURCE_REMOVE;
      },
      &deadline));
  while (!done() && !deadline.passed) g_main_context_iteration(nullptr, TRUE);
  if (!done()) ADD_FAILURE() << what << " did not happen within " << within.count() << " s";
}

}  // namespace stillwander::testing
