#pragma once

#include <gio/gio.h>

#include <string>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Adds to the indicator library's status notifier item two properties its own item leaves out:
// - ItemIsMenu, true: panels that speak the protocol directly (KDE Plasma, XFCE) then open the
//   menu on a left click, as every other panel does, instead of activating the item;
// - ToolTip, `(sa(iiay)ss)` with the countdown as its title: panels that read it on hover (LXQt,
//   KDE Plasma) would otherwise show nothing, or an old text; each change is announced with the
//   NewToolTip signal.
// They are added on the bus, as the calls and answers pass through the connection: a Get of one
// on the item at `item_path` is answered here, and the library's answer to a GetAll of the item's
// properties goes out with both added.
class ItemPropertyFilter {
 public:
  ItemPropertyFilter(GDBusConnection* bus, std::string item_path, std::string tooltip);
  ~ItemPropertyFilter();
  ItemPropertyFilter(const ItemPropertyFilter&) = delete;
  ItemPropertyFilter& operator=(const ItemPropertyFilter&) = delete;

  void set_tooltip(std::string text);

 private:
  GObjectRef<GDBusConnection> bus_;
  std::string item_path_;
  struct FilterState* state_;  // the bus frees it once the filter is removed
  guint filter_id_ = 0;
};

}  // namespace stillwander::platform
