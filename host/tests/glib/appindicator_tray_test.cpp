// The tray item reaches the StatusNotifierWatcher even when the indicator library loses the race
// between its two requests for the session bus, as it sometimes does on a busy machine: its watch
// of the watcher's name answers before its own connection, and the library then asks for the
// watcher with no connection at all. The test makes it lose: it holds back the answer to the
// library's own request (this executable's g_bus_get is the one the library calls) until the
// library has made that failed request, then lets it through.

#include "platform/linux/tray/appindicator_tray.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../unit/store_test_support.hpp"
#include "core/assets/embedded_files.hpp"
#include "fake_service.hpp"
#include "platform/linux/glib/glib_main_thread.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/tray/tray_presence.hpp"
#include "test_bus.hpp"
#include "test_x_server.hpp"

namespace {

// The library's own request for the bus, held back while `hold_indicator_bus` is set.
struct HeldRequest {
  GAsyncReadyCallback callback = nullptr;
  gpointer data = nullptr;
  stillwander::platform::GObjectRef<GObject> source;
  stillwander::platform::GObjectRef<GAsyncResult> result;
};
bool hold_indicator_bus = false;
HeldRequest held;

bool from_indicator_library(GAsyncReadyCallback callback) {
  Dl_info info;
  return dladdr(reinterpret_cast<void*>(callback), &info) && info.dli_fname &&
         std::strstr(info.dli_fname, "libayatana-appindicator");
}

void release_held() {
  if (!held.callback) return;
  held.callback(held.source.get(), held.result.get(), held.data);
  held = {};
}

}  // namespace

extern "C" void g_bus_get(GBusType type, GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
  using Real = void (*)(GBusType, GCancellable*, GAsyncReadyCallback, gpointer);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "g_bus_get"));
  if (!hold_indicator_bus || !from_indicator_library(callback)) return real(type, cancellable, callback, data);
  hold_indicator_bus = false;
  held.callback = callback;
  held.data = data;
  real(
      type, cancellable,
      [](GObject* source, GAsyncResult* result, gpointer) {
        held.source = stillwander::platform::GObjectRef<GObject>::add_ref(source);
        held.result = stillwander::platform::GObjectRef<GAsyncResult>::add_ref(result);
      },
      nullptr);
}

namespace stillwander::platform {
namespace {

using testing::FakeService;
using testing::TestBus;
using testing::TestXServer;
using testing::wait_until;

constexpr const char* kWatcherXml = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  </interface>
</node>)";

// The library asking for the watcher with no connection: the moment it has lost the race.
void on_gio_critical(const gchar*, GLogLevelFlags, const gchar* message, gpointer lost) noexcept {
  if (std::strstr(message, "g_dbus_proxy_new")) *static_cast<bool*>(lost) = true;
}

TEST(AppIndicatorTray, AnIndicatorThatLostItsStartRaceIsMadeAgainAndRegisters) {
  const TestXServer x;
  const TestBus bus;
  g_setenv("DISPLAY", x.display().c_str(), TRUE);
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  const testing::ScratchFolder icons;

  std::vector<std::string> registered;
  FakeService watcher(
      bus, "org.kde.StatusNotifierWatcher", kWatcherXml, {{"/StatusNotifierWatcher", 0}},
      [&](const char* method, GVariant* arguments) -> GVariant* {
        if (std::strcmp(method, "RegisterStatusNotifierItem") != 0) return nullptr;
        const char* path = nullptr;
        g_variant_get(arguments, "(&s)", &path);
        registered.emplace_back(path);
        return g_variant_new("()");
      },
      [](const char*) { return g_variant_new_boolean(TRUE); });
  TrayPresence presence(gdk_display_get_default());
  wait_until([&] { return presence.present(); }, "the watcher's first answer");
  ASSERT_TRUE(presence.present());

  bool lost = false;
  const guint handler = g_log_set_handler("GLib-GIO", G_LOG_LEVEL_CRITICAL, on_gio_critical, &lost);
  GLibMainThread main_thread;
  static constexpr std::uint8_t kPixel[] = {0x2f, 0x6f, 0x4f, 0xff};
  AppIndicatorTrayHost host(presence, icons.path(), RgbaImage{1, 1, kPixel}, main_thread);
  hold_indicator_bus = true;
  auto icon = host.create({.title = "Stillwander"}, [] {});
  ASSERT_TRUE(icon);
  (*icon)->set_menu({{"open", "Open"}, {"quit", "Quit"}}, [](const std::string&) {});
  wait_until([&] { return lost; }, "the indicator's request for the watcher without a connection");
  release_held();

  wait_until([&] { return !registered.empty(); }, "the item's registration with the watcher");
  g_log_remove_handler("GLib-GIO", handler);
  ASSERT_FALSE(registered.empty());
  EXPECT_EQ(registered.front(), "/org/ayatana/NotificationItem/stillwander");
}

}  // namespace
}  // namespace stillwander::platform
