// A StatusNotifierWatcher for the host tests, owned by the test on its private session bus, that
// says a host (a panel) is registered until told otherwise. Its first line on stdout is "ready"
// once the name is owned.
//
// It also plays the panel, through its own interface org.stillwander.TestWatcher on the same
// object, each method answering once done:
//   Snapshot()         prints {"snapshot": {"items": n, "title": ..., "label": ..., "tooltip": (the
//                      ToolTip's title), "status": ...,
//                      "menu": [{"id": i, "label": ..., "visible": b}, ...]}} for the latest item
//                      (items 0 and nothing else when none is registered)
//   Click(s label)     sends the dbusmenu "clicked" event for the visible entry with that label
//   Activate()         activates the item directly, as a middle click on the icon does
//   SetHost(b present) the panel leaves (false) or comes back (true): the property follows, with
//                      the signal StatusNotifierHostUnregistered or StatusNotifierHostRegistered
// The indicator library registers its object path, not a bus name, so an item is reached
// through the sender of its registration.

#include <gio/gio.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kPath = "/StatusNotifierWatcher";
constexpr const char* kInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
  <interface name="org.stillwander.TestWatcher">
    <method name="Snapshot"/>
    <method name="Click"><arg type="s" direction="in"/></method>
    <method name="Activate"/>
    <method name="SetHost"><arg type="b" direction="in"/></method>
  </interface>
</node>)";

struct Item {
  std::string sender;
  std::string path;
};

std::vector<Item> items;
bool host_registered = true;

using Json = nlohmann::json;

GVariant* call(GDBusConnection* bus, const Item& item, const char* path, const char* interface, const char* method,
               GVariant* parameters, GError** error) {
  return g_dbus_connection_call_sync(bus, item.sender.c_str(), path, interface, method, parameters, nullptr,
                                     G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, error);
}

std::optional<std::string> string_property(GDBusConnection* bus, const Item& item, const char* name,
                                           const char* type = "s") {
  GVariant* reply = call(bus, item, item.path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kItemInterface, name), nullptr);
  if (!reply) return std::nullopt;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  std::optional<std::string> text;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE(type))) text = g_variant_get_string(value, nullptr);
  g_variant_unref(value);
  g_variant_unref(reply);
  return text;
}

// The menu's top-level entries: id, label and whether the panel would show them.
Json menu_entries(GDBusConnection* bus, const Item& item, const std::string& menu_path) {
  Json entries = Json::array();
  GVariant* reply = call(bus, item, menu_path.c_str(), "com.canonical.dbusmenu", "GetLayout",
                         g_variant_new("(ii@as)", 0, 1, g_variant_new_strv(nullptr, 0)), nullptr);
  if (!reply) return entries;
  GVariant* layout = g_variant_get_child_value(reply, 1);
  GVariant* children = g_variant_get_child_value(layout, 2);
  for (gsize index = 0; index < g_variant_n_children(children); ++index) {
    GVariant* boxed = g_variant_get_child_value(children, index);
    GVariant* child = g_variant_get_variant(boxed);
    gint32 id = 0;
    GVariant* properties = nullptr;
    g_variant_get_child(child, 0, "i", &id);
    g_variant_get_child(child, 1, "@a{sv}", &properties);
    const char* label = "";
    gboolean visible = TRUE;
    g_variant_lookup(properties, "label", "&s", &label);
    g_variant_lookup(properties, "visible", "b", &visible);
    entries.push_back({{"id", id}, {"label", label}, {"visible", visible != FALSE}});
    g_variant_unref(properties);
    g_variant_unref(child);
    g_variant_unref(boxed);
  }
  g_variant_unref(children);
  g_variant_unref(layout);
  g_variant_unref(reply);
  return entries;
}

// The title of the item's ToolTip `(sa(iiay)ss)`, what LXQt and KDE Plasma show on hover.
std::string tooltip_title(GDBusConnection* bus, const Item& item) {
  GVariant* reply = call(bus, item, item.path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kItemInterface, "ToolTip"), nullptr);
  if (!reply) return "";
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  std::string title;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE("(sa(iiay)ss)"))) {
    const char* text = "";
    g_variant_get_child(value, 2, "&s", &text);
    title = text;
  }
  g_variant_unref(value);
  g_variant_unref(reply);
  return title;
}

Json snapshot(GDBusConnection* bus) {
  if (items.empty()) return {{"items", 0}};
  const Item& item = items.back();
  const auto text = [&](const char* name) { return string_property(bus, item, name).value_or(""); };
  const auto menu_path = string_property(bus, item, "Menu", "o");
  return {{"items", items.size()},          {"title", text("Title")},
          {"label", text("XAyatanaLabel")}, {"tooltip", tooltip_title(bus, item)},
          {"status", text("Status")},       {"menu", menu_path ? menu_entries(bus, item, *menu_path) : Json::array()}};
}

// Sends "clicked" for the visible entry labelled `label`; false when there is none.
bool click(GDBusConnection* bus, const std::string& label) {
  if (items.empty()) return false;
  const Item& item = items.back();
  const auto menu_path = string_property(bus, item, "Menu", "o");
  if (!menu_path) return false;
  for (const auto& entry : menu_entries(bus, item, *menu_path)) {
    if (entry["label"] != label || !entry["visible"].get<bool>()) continue;
    GVariant* reply =
        call(bus, item, menu_path->c_str(), "com.canonical.dbusmenu", "Event",
             g_variant_new("(isvu)", entry["id"].get<gint32>(), "clicked", g_variant_new_int32(0), 0u), nullptr);
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
  }
  return false;
}

bool activate(GDBusConnection* bus) {
  if (items.empty()) return false;
  GVariant* reply = call(bus, items.back(), items.back().path.c_str(), kItemInterface, "SecondaryActivate",
                         g_variant_new("(ii)", 0, 0), nullptr);
  if (reply) g_variant_unref(reply);
  return reply != nullptr;
}

void print(const Json& line) {
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

void on_method(GDBusConnection* bus, const char* sender, const char*, const char*, const char* method_name,
               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  const std::string method = method_name;
  if (method == "RegisterStatusNotifierItem") {
    const char* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    // An item names either its bus name or (this library) its object path on the caller.
    const bool is_path = service[0] == '/';
    items.push_back({is_path ? sender : service, is_path ? service : "/StatusNotifierItem"});
    print({{"item", {{"sender", items.back().sender}, {"path", items.back().path}}}});
    const std::string name = is_path ? std::string(sender) + service : service;
    g_dbus_connection_emit_signal(bus, nullptr, kPath, kInterface, "StatusNotifierItemRegistered",
                                  g_variant_new("(s)", name.c_str()), nullptr);
  } else if (method == "SetHost") {
    gboolean present = FALSE;
    g_variant_get(parameters, "(b)", &present);
    host_registered = present != FALSE;
    g_dbus_connection_emit_signal(bus, nullptr, kPath, kInterface,
                                  host_registered ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered",
                                  nullptr, nullptr);
  } else if (method == "Snapshot") {
    print({{"snapshot", snapshot(bus)}});
  } else if (method == "Click" || method == "Activate") {
    const char* label = "";
    if (method == "Click") g_variant_get(parameters, "(&s)", &label);
    if (!(method == "Click" ? click(bus, label) : activate(bus))) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.stillwander.TestWatcher.Failed",
                                                 ("no item or no entry to " + method).c_str());
      return;
    }
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* on_property(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                      gpointer) {
  const std::string name = property;
  if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(host_registered);
  if (name == "ProtocolVersion") return g_variant_new_int32(0);
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
  for (const auto& item : items) g_variant_builder_add(&builder, "s", (item.sender + item.path).c_str());
  return g_variant_builder_end(&builder);
}

}  // namespace

int main() {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return 1;
  static const GDBusInterfaceVTable vtable = {on_method, on_property, nullptr, {}};
  for (int index = 0; node->interfaces[index]; ++index)
    g_dbus_connection_register_object(bus, kPath, node->interfaces[index], &vtable, nullptr, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name_on_connection(
      bus, kInterface, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
      [](GDBusConnection*, const char*, gpointer) {
        std::printf("ready\n");
        std::fflush(stdout);
      },
      [](GDBusConnection*, const char*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }, loop,
      nullptr);
  g_main_loop_run(loop);
  return 0;
}
