#pragma once

#include <gdk/gdk.h>

#include <optional>

#include "platform/linux/tray/status_notifier_host_watch.hpp"
#include "platform/linux/tray/xembed_tray_watch.hpp"

namespace stillwander::platform {

// Whether this session has somewhere to show a tray icon, now: a StatusNotifierWatcher on the
// session bus that has a host (a panel) registered, or an XEmbed system tray on the X display.
// The indicator library would otherwise "succeed" with an icon nobody can see, and a page that
// hid its window behind it would leave the user no way back. Followed for the whole run, since a
// panel may go away (a crash, an extension switched off) and come back; each change is noted on
// standard error. The watcher is asked without holding up the main loop, so for a moment after
// the start whether there is a tray may not be known yet.
class TrayPresence {
 public:
  // `display` is the program's display (or none).
  explicit TrayPresence(GdkDisplay* display);
  TrayPresence(const TrayPresence&) = delete;
  TrayPresence& operator=(const TrayPresence&) = delete;

  // False also while not known yet.
  bool present() const { return present_.value_or(false); }
  // Whether a StatusNotifierWatcher owns its name on the session bus, so an indicator should find it.
  bool status_notifier_watcher() const { return status_notifier_.watcher_owned(); }

 private:
  bool either_present() const { return status_notifier_.registered() || xembed_.present(); }
  void changed();

  StatusNotifierHostWatch status_notifier_;
  XembedTrayWatch xembed_;
  std::optional<bool> present_;
};

}  // namespace stillwander::platform
