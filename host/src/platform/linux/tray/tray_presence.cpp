#include "platform/linux/tray/tray_presence.hpp"

#include <cstdio>
#include <utility>

namespace stillwander::platform {

namespace {

// The process's shared session connection (the indicator library uses the same one), or none.
GObjectRef<GDBusConnection> session_bus() {
  return GObjectRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
}

}  // namespace

TrayPresence::TrayPresence(GdkDisplay* display)
    : status_notifier_(session_bus().get(), [this] { changed(); }), xembed_(display, [this] { changed(); }) {
  changed();
}

void TrayPresence::changed() {
  const bool present = either_present();
  // An XEmbed tray is enough to know there is one; without it, the watcher's answer decides.
  const bool first = !present_;
  if (first && !present && !status_notifier_.known()) return;
  if (std::exchange(present_, present) == present) return;  // the other kind of tray is still there
  if (first && present) return;
  // At login the panel often starts after the program: the icon goes into it once it comes.
  if (first) {
    std::fprintf(stderr,
                 "Stillwander: this desktop session has no system tray yet (no StatusNotifierWatcher with a "
                 "registered host on the session bus and no XEmbed tray on the display), so closing the window "
                 "ends Stillwander until one appears\n");
    return;
  }
  std::fprintf(stderr, present ? "Stillwander: the desktop's system tray is back\n"
                               : "Stillwander: the desktop's system tray is gone; closing the window now ends "
                                 "Stillwander instead of hiding it\n");
}

}  // namespace stillwander::platform
