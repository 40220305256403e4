#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "core/threading/main_thread.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Notices when a panel activates a status notifier item directly (a middle click or a double
// click, depending on the desktop) rather than through its menu. The indicator library answers
// these calls itself and only passes them on to a visible menu entry, so the watch reads them as
// they arrive on the bus. While the watch exists, `on_activate` runs on the main thread once per
// activation of the item at `item_path`.
class ItemActivationWatch {
 public:
  ItemActivationWatch(GDBusConnection* bus, std::string item_path, MainThread& main_thread,
                      std::function<void()> on_activate);
  ~ItemActivationWatch();
  ItemActivationWatch(const ItemActivationWatch&) = delete;
  ItemActivationWatch& operator=(const ItemActivationWatch&) = delete;

 private:
  GObjectRef<GDBusConnection> bus_;
  std::shared_ptr<std::function<void()>> on_activate_;
  guint filter_id_ = 0;
};

}  // namespace stillwander::platform
