// A desktop service of the test's own on a private bus, a connection that forges what such a
// service would send, and a wait for what a watch tells.
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/glib/glib_ptr.hpp"
#include "test_bus.hpp"

namespace stillwander::testing {

using NodeInfoPtr = platform::GUniquePtr<GDBusNodeInfo, g_dbus_node_info_unref>;
using VariantPtr = platform::GUniquePtr<GVariant, g_variant_unref>;
using Told = std::vector<bool>;

// A desktop service on its own connection: the objects of `xml` at their paths, methods answered
// by `answer` and properties by `property` (each gives a floating GVariant, or null for an error).
// It owns its name once made and emits signals as that name's owner.
class FakeService {
 public:
  using Answer = std::function<GVariant*(const char* method, GVariant* arguments)>;
  using Property = std::function<GVariant*(const char* name)>;
  struct Object {
    std::string path;
    int interface;  // index into the node's interfaces
  };

  FakeService(const TestBus& bus, const char* name, const char* xml, const std::vector<Object>& objects, Answer answer,
              Property property = {})
      : connection_(bus.connect()),
        node_(g_dbus_node_info_new_for_xml(xml, nullptr)),
        answer_(std::move(answer)),
        property_(std::move(property)) {
    static const GDBusInterfaceVTable vtable{on_call, on_get_property, nullptr, {}};
    for (const auto& object : objects) {
      registrations_.push_back(g_dbus_connection_register_object(connection_.get(), object.path.c_str(),
                                                                 node_->interfaces[object.interface], &vtable, this,
                                                                 nullptr, nullptr));
    }
    const VariantPtr owned(g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    EXPECT_TRUE(owned) << name << " could not be owned";
  }
  ~FakeService() { quit(); }
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  void emit(const char* path, const char* interface, const char* signal, GVariant* arguments) {
    g_dbus_connection_emit_signal(connection_.get(), nullptr, path, interface, signal, arguments, nullptr);
    g_dbus_connection_flush_sync(connection_.get(), nullptr, nullptr);
  }
  // As a crash would: the connection closes, and the name goes with it.
  void quit() {
    if (!connection_) return;
    for (const guint id : registrations_) g_dbus_connection_unregister_object(connection_.get(), id);
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
    connection_.reset();
  }

 private:
  static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* arguments,
                      GDBusMethodInvocation* invocation, gpointer self) noexcept {
    GVariant* reply = static_cast<FakeService*>(self)->answer_(method, arguments);
    if (reply)
      g_dbus_method_invocation_return_value(invocation, reply);
    else
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "refused");
  }
  static GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                   GError** error, gpointer self) noexcept {
    GVariant* value = static_cast<FakeService*>(self)->property_(name);
    if (!value) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "no %s", name);
    return value;
  }

  platform::GObjectRef<GDBusConnection> connection_;
  NodeInfoPtr node_;
  Answer answer_;
  Property property_;
  std::vector<guint> registrations_;
};

// A connection that is not the owner sends what the owner would. Once the bus has answered the
// forger's next call, the forged signal has gone wherever the bus sends it, ahead of anything the
// owner sends from then on.
inline void forge(const TestBus& bus, const char* path, const char* interface, const char* signal,
                  GVariant* arguments) {
  const auto forger = bus.connect();
  g_dbus_connection_emit_signal(forger.get(), nullptr, path, interface, signal, arguments, nullptr);
  const VariantPtr id(g_dbus_connection_call_sync(forger.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetId", nullptr, G_VARIANT_TYPE("(s)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  ASSERT_TRUE(id) << "the bus did not answer the forger";
}

inline void expect_told(const Told& told, const Told& expected, const char* what) {
  wait_until([&] { return told.size() >= expected.size(); }, what);
  EXPECT_EQ(told, expected) << what;
}

// PropertiesChanged of one property: its new value, or (with null) only that it changed.
inline GVariant* properties_changed(const char* interface, const char* name, GVariant* value) {
  GVariantBuilder changed, invalidated;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_init(&invalidated, G_VARIANT_TYPE("as"));
  if (value)
    g_variant_builder_add(&changed, "{sv}", name, value);
  else
    g_variant_builder_add(&invalidated, "s", name);
  return g_variant_new("(sa{sv}as)", interface, &changed, &invalidated);
}

}  // namespace stillwander::testing
