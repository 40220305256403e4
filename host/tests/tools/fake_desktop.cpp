// A desktop for the host tests of presence: the services a desktop session tells through that its
// user is away, each one served only when asked for, owned by the test on its private buses.
//
//   stillwander-fake-desktop SERVICE...
//     login1                   org.freedesktop.login1 on the system bus, with one session, id "1"
//                              (DBUS_SYSTEM_BUS_ADDRESS must be set: the test's own bus, never the machine's)
//     freedesktop-screensaver  org.freedesktop.ScreenSaver      on the session bus, as all below
//     gnome-screensaver        org.gnome.ScreenSaver
//     gnome-session            org.gnome.SessionManager (its InhibitedActions)
//     power-inhibit            org.freedesktop.PowerManagement.Inhibit
//     mutter-idle              org.gnome.Mutter.IdleMonitor, whose idle time only the test moves
//
// It writes the line "ready" on stdout once every name is owned, and one JSON line per method
// call it receives, {"call": "<interface>.<method>", "args": "<GVariant text>"} (a property
// read is a call of org.freedesktop.DBus.Properties.Get with the interface and property), and
// one line per command it reads on stdin, once the command is done and its signals are on the
// bus: {"done": "<command>"}, or {"refused": "<command>", "why": "..."}. The commands:
//   sleep | wake                    PrepareForSleep(true | false)
//   lock | unlock                   the session's Lock() | Unlock() (a screen locker then sets the hint)
//   locked-hint on|off              the session's LockedHint, with PropertiesChanged
//   saver freedesktop|gnome on|off  that screen saver's GetActive, with ActiveChanged
//   inhibited-actions <mask>        InhibitedActions (8: idle inhibited), with PropertiesChanged
//   power-inhibit on|off            HasInhibit, with HasInhibitChanged
//   idle <ms>                       the user has been idle <ms> (no less than before): the idle
//                                   watches reached in this idle period fire
//   input                           the user's input: the user-active watches fire and are gone,
//                                   the idle time starts again at 0
// Like the compositor, the idle monitor sends WatchFired to the connection that added the watch,
// and fires an idle watch added when the idle time is already past it at once. It ends when its
// stdin closes or it loses a name.

#include <gio/gio.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_31";
constexpr const char* kSessionId = "1";
constexpr const char* kMutterPath = "/org/gnome/Mutter/IdleMonitor/Core";

struct Service {
  const char* key;
  bool system_bus;
  const char* name;
  const char* path;
  const char* introspection;
};

const Service kServices[] = {
    {"login1", true, "org.freedesktop.login1", "/org/freedesktop/login1", R"(<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="GetSession"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/></method>
    <signal name="PrepareForSleep"><arg type="b"/></signal>
  </interface>
</node>)"},
    {"freedesktop-screensaver", false, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", R"(<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="GetActive"><arg type="b" direction="out"/></method>
    <signal name="ActiveChanged"><arg type="b"/></signal>
  </interface>
</node>)"},
    {"gnome-screensaver", false, "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", R"(<node>
  <interface name="org.gnome.ScreenSaver">
    <method name="GetActive"><arg type="b" direction="out"/></method>
    <signal name="ActiveChanged"><arg type="b"/></signal>
  </interface>
</node>)"},
    {"gnome-session", false, "org.gnome.SessionManager", "/org/gnome/SessionManager", R"(<node>
  <interface name="org.gnome.SessionManager">
    <property name="InhibitedActions" type="u" access="read"/>
  </interface>
</node>)"},
    {"power-inhibit", false, "org.freedesktop.PowerManagement.Inhibit", "/org/freedesktop/PowerManagement/Inhibit",
     R"(<node>
  <interface name="org.freedesktop.PowerManagement.Inhibit">
    <method name="HasInhibit"><arg type="b" direction="out"/></method>
    <signal name="HasInhibitChanged"><arg type="b"/></signal>
  </interface>
</node>)"},
    {"mutter-idle", false, "org.gnome.Mutter.IdleMonitor", kMutterPath, R"(<node>
  <interface name="org.gnome.Mutter.IdleMonitor">
    <method name="GetIdletime"><arg type="t" direction="out"/></method>
    <method name="AddIdleWatch"><arg type="t" direction="in"/><arg type="u" direction="out"/></method>
    <method name="AddUserActiveWatch"><arg type="u" direction="out"/></method>
    <method name="RemoveWatch"><arg type="u" direction="in"/></method>
    <signal name="WatchFired"><arg type="u"/></signal>
  </interface>
</node>)"},
};

constexpr const char* kSessionIntrospection = R"(<node>
  <interface name="org.freedesktop.login1.Session">
    <property name="LockedHint" type="b" access="read"/>
    <signal name="Lock"/>
    <signal name="Unlock"/>
  </interface>
</node>)";

struct IdleMonitorWatch {
  guint32 id;
  guint64 interval_ms;  // 0: fires at the next input
  std::string client;
  bool fired = false;  // in this idle period
};

// What the desktop says now, and on which connections it says it.
struct Desktop {
  std::set<std::string> served;
  GDBusConnection* session_bus = nullptr;
  GDBusConnection* system_bus = nullptr;
  bool locked_hint = false;
  std::map<std::string, bool> saver_active = {{"freedesktop", false}, {"gnome", false}};
  guint32 inhibited_actions = 0;
  bool power_inhibit = false;
  guint64 idle_ms = 0;
  guint32 last_watch_id = 0;
  std::vector<IdleMonitorWatch> watches;
} desktop;

void print(const nlohmann::json& line) {
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

void print_ready() {
  std::printf("ready\n");
  std::fflush(stdout);
}

void print_call(const std::string& interface, const std::string& method, GVariant* arguments) {
  gchar* text = g_variant_print(arguments, TRUE);
  print({{"call", interface + "." + method}, {"args", text}});
  g_free(text);
}

const Service& service(const std::string& key) {
  return *std::find_if(std::begin(kServices), std::end(kServices), [&](const Service& s) { return s.key == key; });
}

// Emits a signal of `key`'s service from its name's connection; to everyone unless `destination`.
void emit(const std::string& key, const char* path, const char* interface, const char* signal, GVariant* arguments,
          const char* destination = nullptr) {
  const Service& owner = service(key);
  g_dbus_connection_emit_signal(owner.system_bus ? desktop.system_bus : desktop.session_bus, destination, path,
                                interface, signal, arguments, nullptr);
}

void emit_property(const std::string& key, const char* path, const char* interface, const char* property,
                   GVariant* value) {
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&changed, "{sv}", property, value);
  emit(key, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
       g_variant_new("(sa{sv}@as)", interface, &changed, g_variant_new_strv(nullptr, 0)));
}

void fire(const IdleMonitorWatch& watch) {
  emit("mutter-idle", kMutterPath, "org.gnome.Mutter.IdleMonitor", "WatchFired", g_variant_new("(u)", watch.id),
       watch.client.c_str());
}

// Answers a method call of the idle monitor.
void idle_monitor_call(const std::string& method, const char* sender, GVariant* parameters,
                       GDBusMethodInvocation* invocation) {
  if (method == "GetIdletime") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(t)", desktop.idle_ms));
  } else if (method == "AddIdleWatch" || method == "AddUserActiveWatch") {
    guint64 interval = 0;
    if (method == "AddIdleWatch") g_variant_get(parameters, "(t)", &interval);
    if (method == "AddIdleWatch" && interval == 0) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                 "an idle watch needs an interval");
      return;
    }
    IdleMonitorWatch watch{++desktop.last_watch_id, interval, sender};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", watch.id));
    watch.fired = interval > 0 && desktop.idle_ms >= interval;
    if (watch.fired) fire(watch);
    desktop.watches.push_back(watch);
  } else if (method == "RemoveWatch") {
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    std::erase_if(desktop.watches, [id](const IdleMonitorWatch& watch) { return watch.id == id; });
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

void on_method(GDBusConnection*, const char* sender, const char*, const char* interface_name, const char* method_name,
               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  const std::string interface = interface_name, method = method_name;
  print_call(interface, method, parameters);
  if (method == "GetSession") {
    const char* id = nullptr;
    g_variant_get(parameters, "(&s)", &id);
    if (g_strcmp0(id, kSessionId) == 0)
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kSessionPath));
    else
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.login1.NoSuchSession",
                                                 (std::string("No session '") + id + "' known").c_str());
  } else if (method == "GetSessionByPID") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kSessionPath));
  } else if (method == "GetActive") {
    const bool gnome = interface == "org.gnome.ScreenSaver";
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(b)", desktop.saver_active[gnome ? "gnome" : "freedesktop"]));
  } else if (method == "HasInhibit") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", desktop.power_inhibit));
  } else {
    idle_monitor_call(method, sender, parameters, invocation);
  }
}

GVariant* on_property(GDBusConnection*, const char*, const char*, const char* interface, const char* property, GError**,
                      gpointer) {
  GVariant* read = g_variant_ref_sink(g_variant_new("(ss)", interface, property));
  print_call("org.freedesktop.DBus.Properties", "Get", read);
  g_variant_unref(read);
  if (g_strcmp0(property, "LockedHint") == 0) return g_variant_new_boolean(desktop.locked_hint);
  return g_variant_new_uint32(desktop.inhibited_actions);
}

// ---- commands on stdin -------------------------------------------------------------------------

std::optional<bool> on_off(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

std::optional<guint64> number(const std::string& word) {
  guint64 value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Carries a command out; answers why it cannot, or "" once done.
using Run = std::function<std::string(const std::vector<std::string>& args)>;

struct Command {
  const char* name;
  const char* service;  // the one it needs
  std::size_t arguments;
  Run run;
};

std::string prepare_for_sleep(bool start) {
  emit("login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
       g_variant_new("(b)", start));
  return "";
}

std::string session_signal(const char* signal) {
  emit("login1", kSessionPath, "org.freedesktop.login1.Session", signal, nullptr);
  return "";
}

std::string set_locked_hint(const std::vector<std::string>& args) {
  const auto on = on_off(args[0]);
  if (!on) return "on or off";
  desktop.locked_hint = *on;
  emit_property("login1", kSessionPath, "org.freedesktop.login1.Session", "LockedHint", g_variant_new_boolean(*on));
  return "";
}

std::string set_saver(const std::vector<std::string>& args) {
  const auto on = on_off(args[1]);
  if ((args[0] != "freedesktop" && args[0] != "gnome") || !on) return "saver freedesktop|gnome on|off";
  const std::string key = args[0] + "-screensaver";
  if (!desktop.served.contains(key)) return key + " is not served";
  desktop.saver_active[args[0]] = *on;
  const Service& saver = service(key);
  emit(key, saver.path, saver.name, "ActiveChanged", g_variant_new("(b)", *on));
  return "";
}

std::string set_inhibited_actions(const std::vector<std::string>& args) {
  const auto mask = number(args[0]);
  if (!mask || *mask > G_MAXUINT32) return "a 32-bit mask";
  desktop.inhibited_actions = static_cast<guint32>(*mask);
  emit_property("gnome-session", "/org/gnome/SessionManager", "org.gnome.SessionManager", "InhibitedActions",
                g_variant_new_uint32(desktop.inhibited_actions));
  return "";
}

std::string set_power_inhibit(const std::vector<std::string>& args) {
  const auto on = on_off(args[0]);
  if (!on) return "on or off";
  desktop.power_inhibit = *on;
  emit("power-inhibit", "/org/freedesktop/PowerManagement/Inhibit", "org.freedesktop.PowerManagement.Inhibit",
       "HasInhibitChanged", g_variant_new("(b)", *on));
  return "";
}

std::string set_idle_time(const std::vector<std::string>& args) {
  const auto idle = number(args[0]);
  if (!idle) return "the idle time in ms";
  if (*idle < desktop.idle_ms) return "the idle time only grows until the next input";
  desktop.idle_ms = *idle;
  for (auto& watch : desktop.watches) {
    if (watch.interval_ms == 0 || watch.fired || watch.interval_ms > desktop.idle_ms) continue;
    watch.fired = true;
    fire(watch);
  }
  return "";
}

std::string input() {
  desktop.idle_ms = 0;
  for (const auto& watch : desktop.watches)
    if (watch.interval_ms == 0) fire(watch);
  std::erase_if(desktop.watches, [](const IdleMonitorWatch& watch) { return watch.interval_ms == 0; });
  for (auto& watch : desktop.watches) watch.fired = false;
  return "";
}

const Command kCommands[] = {
    {"sleep", "login1", 0, [](const auto&) { return prepare_for_sleep(true); }},
    {"wake", "login1", 0, [](const auto&) { return prepare_for_sleep(false); }},
    {"lock", "login1", 0, [](const auto&) { return session_signal("Lock"); }},
    {"unlock", "login1", 0, [](const auto&) { return session_signal("Unlock"); }},
    {"locked-hint", "login1", 1, set_locked_hint},
    {"saver", nullptr, 2, set_saver},
    {"inhibited-actions", "gnome-session", 1, set_inhibited_actions},
    {"power-inhibit", "power-inhibit", 1, set_power_inhibit},
    {"idle", "mutter-idle", 1, set_idle_time},
    {"input", "mutter-idle", 0, [](const auto&) { return input(); }},
};

std::string run_command(const std::string& line) {
  std::istringstream words(line);
  std::string name;
  words >> name;
  std::vector<std::string> args;
  for (std::string word; words >> word;) args.push_back(word);
  const auto* command =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& c) { return c.name == name; });
  if (command == std::end(kCommands)) return "unknown command";
  if (args.size() != command->arguments) return "takes " + std::to_string(command->arguments) + " argument(s)";
  if (command->service && !desktop.served.contains(command->service))
    return std::string(command->service) + " is not served";
  const std::string why = command->run(args);
  // The answer means the signals are on the bus.
  for (GDBusConnection* bus : {desktop.session_bus, desktop.system_bus})
    if (bus) g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  return why;
}

gboolean on_stdin(GIOChannel* channel, GIOCondition, gpointer loop) {
  gchar* text = nullptr;
  gsize length = 0, terminator = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &text, &length, &terminator, nullptr);
  if (status == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
  if (status != G_IO_STATUS_NORMAL) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  }
  const std::string line(text, terminator);
  g_free(text);
  const std::string why = run_command(line);
  print(why.empty() ? nlohmann::json{{"done", line}} : nlohmann::json{{"refused", line}, {"why", why}});
  return G_SOURCE_CONTINUE;
}

// ---- owning the names --------------------------------------------------------------------------

struct Start {
  GMainLoop* loop;
  std::size_t names_left;
};

void serve(GDBusConnection* bus, const char* path, const char* introspection, Start& start, const char* name) {
  static const GDBusInterfaceVTable vtable = {on_method, on_property, nullptr, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  g_dbus_connection_register_object(bus, path, node->interfaces[0], &vtable, nullptr, nullptr, nullptr);
  g_dbus_node_info_unref(node);
  if (!name) return;
  g_bus_own_name_on_connection(
      bus, name, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
      [](GDBusConnection*, const char*, gpointer data) {
        if (--static_cast<Start*>(data)->names_left == 0) print_ready();
      },
      [](GDBusConnection*, const char* name, gpointer data) {
        std::fprintf(stderr, "fake desktop: %s is not ours (any more)\n", name);
        g_main_loop_quit(static_cast<Start*>(data)->loop);
      },
      &start, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    const std::string key = argv[index];
    if (std::none_of(std::begin(kServices), std::end(kServices), [&](const Service& s) { return s.key == key; })) {
      std::fprintf(stderr, "fake desktop: no service %s\n", key.c_str());
      return 2;
    }
    desktop.served.insert(key);
  }
  if (desktop.served.contains("login1") && !g_getenv("DBUS_SYSTEM_BUS_ADDRESS")) {
    std::fprintf(stderr, "fake desktop: login1 needs DBUS_SYSTEM_BUS_ADDRESS, the address of the test's bus\n");
    return 2;
  }
  const auto on_system_bus = [](const std::string& key) { return service(key).system_bus; };
  if (std::any_of(desktop.served.begin(), desktop.served.end(), std::not_fn(on_system_bus)))
    desktop.session_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (std::any_of(desktop.served.begin(), desktop.served.end(), on_system_bus))
    desktop.system_bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  Start start{loop, desktop.served.size()};
  for (const auto& key : desktop.served) {
    const Service& s = service(key);
    GDBusConnection* bus = s.system_bus ? desktop.system_bus : desktop.session_bus;
    if (!bus) {
      std::fprintf(stderr, "fake desktop: no bus for %s\n", s.name);
      return 1;
    }
    serve(bus, s.path, s.introspection, start, s.name);
    if (key == "login1") serve(bus, kSessionPath, kSessionIntrospection, start, nullptr);
  }
  if (desktop.served.empty()) print_ready();

  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), on_stdin, loop);
  g_main_loop_run(loop);
  return 0;
}
