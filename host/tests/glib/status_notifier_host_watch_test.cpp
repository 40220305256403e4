// Whether a panel shows tray items, read from a tray watcher on a private bus of the test's own:
// the watch answers nothing while its maker waits, and learns the first state on the loop,
// whether a watcher is there or not.

#include "platform/linux/tray/status_notifier_host_watch.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/linux/glib/glib_ptr.hpp"
#include "test_bus.hpp"

namespace stillwander::platform {
namespace {

using NodeInfoPtr = GUniquePtr<GDBusNodeInfo, g_dbus_node_info_unref>;
using VariantPtr = GUniquePtr<GVariant, g_variant_unref>;

using testing::TestBus;

// Runs the watch through three cases, each on a fresh private bus. FakeWatcher owns the watcher's
// name on a second connection and answers the property read. The test checks that nothing is known
// straight after construction, then runs the loop until the change callback or a ten-second
// deadline quits it.
constexpr const char* kWatcherInterface = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  </interface>
</node>)";

// A tray watcher on its own connection that says whether a panel is registered with it.
class FakeWatcher {
 public:
  FakeWatcher(const TestBus& bus, bool host_registered) : bus_(bus.connect()), host_registered_(host_registered) {
    const NodeInfoPtr node(g_dbus_node_info_new_for_xml(kWatcherInterface, nullptr));
    static const GDBusInterfaceVTable vtable{nullptr, read_property, nullptr, {}};
    // The object is registered before the name is requested, so whoever sees the name appear also
    // finds the property. GLib keeps the raw this pointer, which is why the class cannot be
    // copied.
    object_ = g_dbus_connection_register_object(bus_.get(), "/StatusNotifierWatcher", node->interfaces[0], &vtable,
                                                this, nullptr, nullptr);
    const VariantPtr owned(
        g_dbus_connection_call_sync(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "RequestName", g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 0u),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    EXPECT_TRUE(owned) << "the watcher's name could not be owned";
  }
  // This runs before bus_ is released, while the connection can still drop its pointer to this
  // object.
  ~FakeWatcher() { g_dbus_connection_unregister_object(bus_.get(), object_); }
  FakeWatcher(const FakeWatcher&) = delete;
  FakeWatcher& operator=(const FakeWatcher&) = delete;

 private:
  static GVariant* read_property(GDBusConnection*, const char*, const char*, const char*, const char*, GError**,
                                 gpointer self) noexcept {
    // The new variant is floating, and GDBus takes it over, so it is not unreferenced here.
    return g_variant_new_boolean(static_cast<FakeWatcher*>(self)->host_registered_);
  }

  GObjectRef<GDBusConnection> bus_;
  bool host_registered_;
  guint object_ = 0;
};

TEST(StatusNotifierHostWatchTest, LearnsTheFirstStateOnTheLoopWithoutHoldingUpItsMaker) {
  const struct {
    const char* session;
    bool watcher;
    bool host_registered;
  } cases[] = {
      {"a watcher with a panel", true, true},
      {"a watcher without a panel", true, false},
      {"no watcher", false, false},
  };
  for (const auto& c : cases) {
    // Declared first, so it is destroyed last, after the watcher and the watch that use its bus.
    const TestBus bus;
    std::optional<FakeWatcher> watcher;
    if (c.watcher) watcher.emplace(bus, c.host_registered);

    const GMainLoopPtr loop(g_main_loop_new(nullptr, FALSE));
    int changes = 0;
    // The callback holds references to changes and loop, so both must be declared before the watch
    // and outlive it.
    const StatusNotifierHostWatch watch(bus.connect().get(), [&] {
      ++changes;
      g_main_loop_quit(loop.get());
    });
    // No loop has run since the constructor, so a state known here would mean that the constructor
    // had waited for it.
    EXPECT_FALSE(watch.known()) << c.session;

    const SourceId deadline(g_timeout_add_seconds(
        10,
        [](gpointer loop) noexcept -> gboolean {
          ADD_FAILURE() << "the state was not learnt within ten seconds";
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          // The source stays alive for deadline to remove; returning G_SOURCE_REMOVE would end it
          // while deadline still held its id.
          return G_SOURCE_CONTINUE;
        },
        loop.get()));
    g_main_loop_run(loop.get());
    EXPECT_EQ(changes, 1) << c.session;
    EXPECT_TRUE(watch.known()) << c.session;
    // With no watcher the answer is false, as for a watcher without a panel; known() above is what
    // shows that it was learnt.
    EXPECT_EQ(watch.registered(), c.host_registered) << c.session;
  }
}

}  // namespace
}  // namespace stillwander::platform
