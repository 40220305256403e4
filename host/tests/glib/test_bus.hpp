// A D-Bus bus of the test's own, and waiting on the default main context for what it carries.
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform::testing {

// A bus of its own (a dbus-daemon), gone with this object.
class TestBus {
 public:
  TestBus() { g_test_dbus_up(daemon_.get()); }
  ~TestBus() { g_test_dbus_down(daemon_.get()); }
  TestBus(const TestBus&) = delete;
  TestBus& operator=(const TestBus&) = delete;

  GObjectRef<GDBusConnection> connect() const {
    const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return GObjectRef<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(daemon_.get()), flags, nullptr, nullptr, nullptr));
  }

 private:
  GObjectRef<GTestDBus> daemon_ = GObjectRef<GTestDBus>::adopt(g_test_dbus_new(G_TEST_DBUS_NONE));
};

// Runs the default main context until `done` holds; fails, saying `what`, after ten seconds
// instead of hanging the suite.
inline void wait_until(const std::function<bool()>& done, const char* what) {
  struct Deadline {
    bool passed = false;
    SourceId source;
  } deadline;
  deadline.source = SourceId(g_timeout_add_seconds(
      10,
      [](gpointer data) noexcept -> gboolean {
        auto& deadline = *static_cast<Deadline*>(data);
        deadline.passed = true;
        deadline.source.ended();
        return G_SOURCE_REMOVE;
      },
      &deadline));
  while (!done() && !deadline.passed) g_main_context_iteration(nullptr, TRUE);
  if (!done()) ADD_FAILURE() << what << " did not happen within ten seconds";
}

}  // namespace stillwander::platform::testing
