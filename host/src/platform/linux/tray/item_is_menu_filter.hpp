#pragma once

#include <gio/gio.h>

#include <string>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Makes the indicator library's status notifier item say that it is only a menu (the
// ItemIsMenu property, true), which the library's own item leaves out. Panels that speak the
// protocol directly (KDE Plasma, XFCE, LXQt) then open the menu on a left click, as every other
// panel does, instead of activating the item. The property is added on the bus, as the calls
// and answers pass through the connection: a Get of it on the item at `item_path` is answered
// here, and the library's answer to a GetAll of the item's properties goes out with it added.
class ItemIsMenuFilter {
 public:
  ItemIsMenuFilter(GDBusConnection* bus, std::string item_path);
  ~ItemIsMenuFilter();
  ItemIsMenuFilter(const ItemIsMenuFilter&) = delete;
  ItemIsMenuFilter& operator=(const ItemIsMenuFilter&) = delete;

 private:
  GObjectRef<GDBusConnection> bus_;
  guint filter_id_ = 0;
};

}  // namespace stillwander::platform
