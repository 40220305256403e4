#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// GNOME's do-not-disturb: the key show-banners of org.gnome.desktop.notifications, false while
// notifications are to keep quiet. Followed through the setting's change signal, never read at
// intervals. Lives on the main thread.
class GnomeBannersWatch {
 public:
  // `on_change` runs with whether do-not-disturb is on: once at once, then on each change.
  using OnChange = std::function<void(bool do_not_disturb)>;

  // None when `schemas` (may be null: no schemas at all), with the ones it falls back on, lacks
  // the schema or its boolean key: a desktop without GNOME's settings has no such switch. (GLib
  // ends the program when a settings object is made for a schema that is not installed.)
  static std::unique_ptr<GnomeBannersWatch> create(GSettingsSchemaSource* schemas, OnChange on_change);

  GnomeBannersWatch(const GnomeBannersWatch&) = delete;
  GnomeBannersWatch& operator=(const GnomeBannersWatch&) = delete;

 private:
  GnomeBannersWatch(GObjectRef<GSettings> settings, OnChange on_change);
  static void on_changed(GSettings*, const char*, gpointer self) noexcept;
  void tell() const;

  GObjectRef<GSettings> settings_;
  OnChange on_change_;
  SignalConnection changed_;
};

}  // namespace stillwander::platform
