#include "platform/linux/dbus/owned_name_watch.hpp"

#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

bool OwnerSignal::is(const char* interface_name, const char* member_name, const GVariantType* type) const {
  return g_strcmp0(interface, interface_name) == 0 && g_strcmp0(member, member_name) == 0 &&
         g_variant_is_of_type(parameters, type);
}

OwnedNameWatch::OwnedNameWatch(GDBusConnection* bus, const char* name, std::vector<std::string> paths,
                               Handlers handlers)
    : bus_(GObjectRef<GDBusConnection>::add_ref(bus)), paths_(std::move(paths)), handlers_(std::move(handlers)) {
  // Watching starts no service: a name nobody owns is simply not heard until someone takes it.
  // Neither callback runs once the watch is ended, so `this` is safe as their data.
  watch_ = NameWatchId(g_bus_watch_name_on_connection(bus, name, G_BUS_NAME_WATCHER_FLAGS_NONE, on_appeared,
                                                      on_vanished, this, nullptr));
}

void OwnedNameWatch::listen(const std::string& path) {
  if (owner_.empty()) return;
  // The bus passes on a unique name's signals only: no one else can take that name over.
  subscriptions_.emplace_back(
      bus_.get(), g_dbus_connection_signal_subscribe(bus_.get(), owner_.c_str(), nullptr, nullptr, path.c_str(),
                                                     nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr));
}

void OwnedNameWatch::on_appeared(GDBusConnection*, const char*, const char* owner, gpointer self) noexcept {
  guarded("name owner appeared", [&] { static_cast<OwnedNameWatch*>(self)->follow(owner); });
}

void OwnedNameWatch::on_vanished(GDBusConnection*, const char*, gpointer self) noexcept {
  guarded("name owner vanished", [&] { static_cast<OwnedNameWatch*>(self)->follow(nullptr); });
}

void OwnedNameWatch::follow(const char* owner) {
  subscriptions_.clear();
  owner_ = owner ? owner : "";
  for (const auto& path : paths_) listen(path);
  handlers_.owner_changed(owner_);
}

void OwnedNameWatch::on_signal(GDBusConnection*, const char*, const char* path, const char* interface,
                               const char* member, GVariant* parameters, gpointer self) noexcept {
  guarded("owner signal", [&] {
    static_cast<OwnedNameWatch*>(self)->handlers_.signal(OwnerSignal{path, interface, member, parameters});
  });
}

}  // namespace stillwander::platform
