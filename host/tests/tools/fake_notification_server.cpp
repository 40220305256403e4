// A notification server for the host tests, owned by the test on its private session bus. It
// takes org.freedesktop.Notifications, writes every Notify call to stdout as one JSON line
// ({"notify": {...}, "id": n}), answers GetServerInformation, and emits ActionInvoked(id, key)
// when asked through its own method org.stillwander.TestServer.InvokeAction(u id, s key);
// SetNotifyAnswer(s) makes later Notify calls fail or be held unanswered, and AnswerHeld() -> u
// answers every held call (as late as the test likes) and says how many it answered.
// CloseNotification(u id) writes the line "closed <id>" and, as servers do, emits
// NotificationClosed(id, 3); the test can still invoke the closed id's actions, as a press that
// the server signalled while the close was on its way.
// GetCapabilities answers the capabilities given as arguments (by default those of a server that
// reads body markup) and writes the line "capabilities asked". Its Inhibited property (KDE
// Plasma's do-not-disturb) is false until SetInhibited(b) switches it, which emits
// PropertiesChanged as the name's owner.
// Its first line is "ready" once the name is owned.

#include <gio/gio.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <property name="Inhibited" type="b" access="read"/>
  </interface>
  <interface name="org.stillwander.TestServer">
    <method name="InvokeAction"><arg type="u" direction="in"/><arg type="s" direction="in"/></method>
    <method name="SetNotifyAnswer"><arg type="s" direction="in"/></method>
    <method name="AnswerHeld"><arg type="u" direction="out"/></method>
    <method name="SetInhibited"><arg type="b" direction="in"/></method>
  </interface>
</node>)";

guint32 last_id = 0;
std::vector<const char*> capabilities = {"actions", "body", "body-markup", "sound"};
// How Notify is answered: "id" (a new id), "error" (a D-Bus error) or "hold" (not until AnswerHeld).
std::string notify_answer = "id";
bool inhibited = false;
// Calls not answered yet: answering one later gives up the reference GDBus lent with it.
std::vector<GDBusMethodInvocation*> held;

nlohmann::json notify_record(GVariant* parameters) {
  const char *app_name, *icon, *summary, *body;
  guint32 replaces;
  gint32 timeout;
  GVariantIter *actions, *hints;
  g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app_name, &replaces, &icon, &summary, &body, &actions, &hints,
                &timeout);
  nlohmann::json record = {{"app_name", app_name}, {"replaces_id", replaces},  {"app_icon", icon}, {"summary", summary},
                           {"body", body},         {"expire_timeout", timeout}};
  record["actions"] = nlohmann::json::array();
  const char* text;
  while (g_variant_iter_next(actions, "&s", &text)) record["actions"].push_back(text);
  record["hints"] = nlohmann::json::object();
  const char* key;
  GVariant* value;
  while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
    record["hints"][key] = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ? g_variant_get_string(value, nullptr)
                                                                              : g_variant_print(value, TRUE);
    g_variant_unref(value);
  }
  g_variant_iter_free(actions);
  g_variant_iter_free(hints);
  return record;
}

// Shows the notification: its record on stdout, then its new id as the answer.
void answer_with_id(GDBusMethodInvocation* invocation) {
  const guint32 id = ++last_id;
  const auto record =
      nlohmann::json{{"notify", notify_record(g_dbus_method_invocation_get_parameters(invocation))}, {"id", id}};
  std::printf("%s\n", record.dump().c_str());
  std::fflush(stdout);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
}

void on_method(GDBusConnection* bus, const char*, const char*, const char*, const char* method, GVariant* parameters,
               GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "Notify" && notify_answer == "error") {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "refused by the test");
  } else if (name == "Notify" && notify_answer == "hold") {
    held.push_back(invocation);
  } else if (name == "Notify") {
    answer_with_id(invocation);
  } else if (name == "AnswerHeld") {
    const auto count = static_cast<guint32>(held.size());
    for (GDBusMethodInvocation* call : held) answer_with_id(call);
    held.clear();
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", count));
  } else if (name == "GetCapabilities") {
    std::printf("capabilities asked\n");
    std::fflush(stdout);
    g_dbus_method_invocation_return_value(
        invocation,
        g_variant_new("(@as)", g_variant_new_strv(capabilities.data(), static_cast<gssize>(capabilities.size()))));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "stillwander", "1", "1.2"));
  } else if (name == "CloseNotification") {
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    std::printf("closed %u\n", id);
    std::fflush(stdout);
    constexpr guint32 kClosedByCall = 3;
    g_dbus_connection_emit_signal(bus, nullptr, kPath, "org.freedesktop.Notifications", "NotificationClosed",
                                  g_variant_new("(uu)", id, kClosedByCall), nullptr);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (name == "SetNotifyAnswer") {
    const char* answer = nullptr;
    g_variant_get(parameters, "(&s)", &answer);
    notify_answer = answer;
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (name == "SetInhibited") {
    gboolean value = FALSE;
    g_variant_get(parameters, "(b)", &value);
    inhibited = value;
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "Inhibited", g_variant_new_boolean(inhibited));
    g_dbus_connection_emit_signal(bus, nullptr, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                  g_variant_new("(sa{sv}as)", "org.freedesktop.Notifications", &changed, nullptr),
                                  nullptr);
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (name == "InvokeAction") {
    g_dbus_connection_emit_signal(bus, nullptr, kPath, "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_ref(parameters), nullptr);
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*, const char* property, GError** error,
                          gpointer) {
  if (std::string(property) == "Inhibited") return g_variant_new_boolean(inhibited);
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) capabilities.assign(argv + 1, argv + argc);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return 1;
  static const GDBusInterfaceVTable vtable = {on_method, on_get_property, nullptr, {}};
  for (int i = 0; node->interfaces[i]; ++i)
    g_dbus_connection_register_object(bus, kPath, node->interfaces[i], &vtable, nullptr, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name_on_connection(
      bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
      [](GDBusConnection*, const char*, gpointer) {
        std::printf("ready\n");
        std::fflush(stdout);
      },
      [](GDBusConnection*, const char*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }, loop,
      nullptr);
  g_main_loop_run(loop);
  return 0;
}
