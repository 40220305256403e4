/*
 * Puts a filter on the bus connection that recognises activation calls to one item and posts the
 * callback to the main thread, while the message travels on unchanged. The watch owns the callback
 * and the filter holds it weakly, so the filter alone does not keep it alive.
 */
#include "platform/linux/tray/item_activation_watch.hpp"

#include <string_view>
#include <utility>

namespace stillwander::platform {

namespace {

// What the filter, which runs on the bus's own thread, may touch. The bus frees it only once no
// filter call can be using it any more.
struct FilterTarget {
  // Held by reference, so the main thread object must outlive the filter, not just the watch.
  MainThread& main_thread;
  std::string item_path;
  std::weak_ptr<std::function<void()>> on_activate;
};

bool is_direct_activation(GDBusMessage* message, std::string_view item_path) {
  if (g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return false;
  const char* path = g_dbus_message_get_path(message);
  const char* interface = g_dbus_message_get_interface(message);
  const char* member = g_dbus_message_get_member(message);
  // A message may lack any of these, so nulls are ruled out before the text comparisons.
  if (!path || !interface || !member || path != item_path) return false;
  const std::string_view method = member;
  return std::string_view(interface) == "org.kde.StatusNotifierItem" &&
         (method == "Activate" || method == "SecondaryActivate" || method == "XAyatanaSecondaryActivate");
}

GDBusMessage* on_message(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) noexcept {
  const auto& target = *static_cast<const FilterTarget*>(data);
  // The filter sees outgoing messages too; those are passed over.
  if (incoming && is_direct_activation(message, target.item_path))
    target.main_thread.post_to(target.on_activate, [](const std::function<void()>& activate) { activate(); });
  return message;  // the library still answers the call
}

}  // namespace

ItemActivationWatch::ItemActivationWatch(GDBusConnection* bus, std::string item_path, MainThread& main_thread,
                                         std::function<void()> on_activate)
    : bus_(GObjectRef<GDBusConnection>::add_ref(bus)),
      on_activate_(std::make_shared<std::function<void()>>(std::move(on_activate))) {
  auto* target = new FilterTarget{main_thread, std::move(item_path), on_activate_};
  filter_id_ = g_dbus_connection_add_filter(bus_.get(), on_message, target,
                                            [](gpointer data) { delete static_cast<FilterTarget*>(data); });
}

// A filter call already running on the bus's thread may finish after this returns, so the target
// is left for the bus to free.
ItemActivationWatch::~ItemActivationWatch() { g_dbus_connection_remove_filter(bus_.get(), filter_id_); }

}  // namespace stillwander::platform
