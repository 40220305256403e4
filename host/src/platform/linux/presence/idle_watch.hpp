#pragma once

#include <gio/gio.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/dbus/owned_name_watch.hpp"

// Xlib's own declaration of its display, without the macros the rest of Xlib brings along.
typedef struct _XDisplay Display;

namespace stillwander::platform {

class IdleSource;

// Tells when the user has given no keyboard or mouse input for the threshold, and when input comes again.
// GNOME: org.gnome.Mutter.IdleMonitor watches; elsewhere on X11 the MIT-SCREEN-SAVER idle time, read at most every 15 s
// and only while a threshold is set. Lives on the main thread.
//
// The compositor is used while its name has an owner, X11 while it has none; with neither (Wayland without Mutter)
// nothing is reported. When one takes over from the other, an idle report of the one that goes ends: `active` is
// reported, and the new one tells afresh whether the user is idle.
class IdleWatch {
 public:
  struct Handlers {
    std::function<void(std::int64_t since_ms)> idle;  // since = the last input, ms since the epoch
    std::function<void()> active;                     // input again after idle was reported
  };
  IdleWatch(GDBusConnection* session_bus, Display* x_display /* may be null: no X11 fallback */, Handlers handlers);
  ~IdleWatch();
  IdleWatch(const IdleWatch&) = delete;
  IdleWatch& operator=(const IdleWatch&) = delete;

  // 0 stops watching (nothing more is reported until a threshold is set again).
  void set_threshold(std::chrono::seconds threshold);

 private:
  void compositor_changed(const std::string& owner);
  void heard(const OwnerSignal& signal);
  void use(std::unique_ptr<IdleSource> source);
  void use_x11();

  Display* x_display_ = nullptr;  // one with the MIT-SCREEN-SAVER extension, or none
  Handlers handlers_;
  Handlers reports_;  // what the sources call: handlers_, with note taken of whether idle is reported
  std::chrono::seconds threshold_{0};
  bool idle_reported_ = false;
  std::unique_ptr<IdleSource> source_;
  std::optional<OwnedNameWatch> compositor_;  // none without a session bus; last: its handlers use the rest
};

}  // namespace stillwander::platform
