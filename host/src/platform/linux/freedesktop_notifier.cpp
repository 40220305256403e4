/*
 * Shows notifications through the session bus's notification server and reports the actions
 * invoked on them. A request passes from call_server through with_bus, which connects on first
 * use, to the D-Bus call, and its answer comes back through on_call. The shared State holds the
 * connection and the ids on display: a Notify reply adds an id, NotificationClosed removes it, and
 * ActionInvoked counts only for an id in the set. Steps still waiting hold State weakly, so once
 * the notifier is gone their callbacks are dropped without being called.
 */
#include "platform/linux/freedesktop_notifier.hpp"

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "page_scripts/page_scripts.hpp"
#include "platform/linux/callback_guard.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kBusName = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Long enough for a server that is started on demand, short enough that the page's promise
// does not hang on a server that never answers.
constexpr int kCallTimeoutMs = 5000;

using GVariantPtr = GUniquePtr<GVariant, g_variant_unref>;

// Returns a floating variant, which call_server takes ownership of.
GVariant* notify_arguments(const NotifyCall& call) {
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  for (const auto& text : call.actions) g_variant_builder_add(&actions, "s", text.c_str());
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(call.desktop_entry.c_str()));
  g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string(call.sound_name.c_str()));
  // The `as` and `a{sv}` places take the builders by address and end them, so neither is cleared
  // here.
  return g_variant_new("(susssasa{sv}i)", call.app_name.c_str(), call.replaces_id, call.app_icon.c_str(),
                       call.summary.c_str(), call.body.c_str(), &actions, &hints, call.expire_timeout);
}

}  // namespace

struct FreedesktopNotifier::State : std::enable_shared_from_this<State> {
  explicit State(ActionHandler handler) : on_action(std::move(handler)) {}
  ~State() {
    // adopt_bus sets the connection and the subscription together, so a connection means there is
    // one to end. It must end here, as on_signal holds a bare pointer to this State.
    if (connection) g_dbus_connection_signal_unsubscribe(connection.get(), subscription);
  }

  // Runs `use` with the session bus, or with null and the error when there is none.
  using UseBus = std::function<void(GDBusConnection*, const char* error)>;
  // With a connection at hand `use` runs before this returns, otherwise later from the main loop.
  // A failure is not remembered: the next call asks for the bus again.
  void with_bus(UseBus use);
  void adopt_bus(GDBusConnection* bus);

  ActionHandler on_action;
  GObjectRef<GDBusConnection> connection;
  guint subscription = 0;
  std::set<guint32> shown;  // ids of our notifications that the server has not closed yet
};

namespace {

// What a pending asynchronous step needs when it completes: the notifier, if it still exists.
template <typename Callback>
struct Pending {
  std::weak_ptr<FreedesktopNotifier::State> state;
  Callback callback;
};

void on_signal(GDBusConnection*, const char*, const char*, const char*, const char* signal, GVariant* parameters,
               gpointer data) noexcept {
  guarded("notification signal", [&] {
    auto& state = *static_cast<FreedesktopNotifier::State*>(data);
    // The signature is checked before unpacking, since g_variant_get requires a format that fits
    // the value.
    if (g_strcmp0(signal, "ActionInvoked") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
      guint32 id = 0;
      const char* key = nullptr;
      g_variant_get(parameters, "(u&s)", &id, &key);
      // The server also reports on other programs' notifications, whose ids are not in the set.
      // `key` points into `parameters` and lasts only as long as this callback.
      if (state.shown.contains(id)) state.on_action(key);
    } else if (g_strcmp0(signal, "NotificationClosed") == 0 &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
      guint32 id = 0, reason = 0;
      g_variant_get(parameters, "(uu)", &id, &reason);
      // Erasing an id that is not ours changes nothing.
      state.shown.erase(id);
    }
  });
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) noexcept {
  // Takes back what with_bus allocated, so it is freed on every path out.
  std::unique_ptr<Pending<FreedesktopNotifier::State::UseBus>> pending(
      static_cast<Pending<FreedesktopNotifier::State::UseBus>*>(data));
  guarded("session bus", [&] {
    GErrorPtr error;
    auto bus = GObjectRef<GDBusConnection>::adopt(g_bus_get_finish(result, out_ptr(error)));
    // The lock also keeps State alive through the callback below, even if that callback destroys
    // the notifier.
    const auto state = pending->state.lock();
    if (!state) return;
    if (!bus) return pending->callback(nullptr, error ? error->message : "no session bus");
    state->adopt_bus(bus.get());
    pending->callback(state->connection.get(), nullptr);
  });
}

}  // namespace

void FreedesktopNotifier::State::adopt_bus(GDBusConnection* bus) {
  // Several calls can be waiting for the bus at once, and each completion comes here. Only the
  // first subscribes; a second subscription would handle each signal twice.
  if (connection) return;
  connection = GObjectRef<GDBusConnection>::add_ref(bus);
  // No member is named, so both signals arrive through this one subscription and on_signal tells
  // them apart.
  subscription = g_dbus_connection_signal_subscribe(bus, nullptr, kInterface, nullptr, kObjectPath, nullptr,
                                                    G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
}

void FreedesktopNotifier::State::with_bus(UseBus use) {
  if (connection) return use(connection.get(), nullptr);
  // `this` is owned by a shared_ptr: the notifier's.
  auto* pending = new Pending<UseBus>{weak_from_this(), std::move(use)};
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, pending);
}

namespace {

using CallDone = std::function<void(GVariant* reply, const char* error)>;

void on_call(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  std::unique_ptr<Pending<CallDone>> pending(static_cast<Pending<CallDone>*>(data));
  guarded("notification server call", [&] {
    GErrorPtr error;
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, out_ptr(error)));
    // The call is finished before this check, so a reply that comes too late is still released.
    if (pending->state.expired()) return;
    // Exactly one of the two is null. Both are freed after the callback, which must copy what it
    // keeps.
    pending->callback(reply.get(), reply ? nullptr : error->message);
  });
}

// One method call on the notification server; `done` gets the reply or the system's error.
void call_server(FreedesktopNotifier::State& state, const char* method, GVariant* arguments,
                 const GVariantType* reply_type, CallDone done) {
  // Shared, since the step that waits for the bus must be copyable.
  std::shared_ptr<GVariant> owned(arguments ? g_variant_ref_sink(arguments) : nullptr, [](GVariant* value) {
    if (value) g_variant_unref(value);
  });
  // The arguments may wait for the bus, so their floating reference was sunk above. The call then
  // takes a reference of its own, and ours goes with this step, also when there is no bus.
  state.with_bus([weak = state.weak_from_this(), method, arguments = std::move(owned), reply_type,
                  done = std::move(done)](GDBusConnection* bus, const char* error) {
    if (!bus) return done(nullptr, error);
    auto* pending = new Pending<CallDone>{weak, std::move(done)};
    // A reply that is not of `reply_type` fails the call, so callbacks can unpack what they get
    // without checking.
    g_dbus_connection_call(bus, kBusName, kObjectPath, kInterface, method, arguments.get(), reply_type,
                           G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, on_call, pending);
  });
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(ActionHandler on_action)
    : state_(std::make_shared<State>(std::move(on_action))) {}

FreedesktopNotifier::~FreedesktopNotifier() = default;

void FreedesktopNotifier::show(const NotifyCall& call, Shown shown) {
  call_server(*state_, "Notify", notify_arguments(call), G_VARIANT_TYPE("(u)"),
              [weak = std::weak_ptr(state_), shown = std::move(shown)](GVariant* reply, const char* error) {
                if (!reply) return shown(std::unexpected(std::string(error)));
                guint32 id = 0;
                g_variant_get(reply, "(u)", &id);
                // Recorded before `shown` runs, so the id is known by the time the caller hears of
                // success. If the server returns an id already held, the set stays as it is.
                if (const auto state = weak.lock()) state->shown.insert(id);
                shown({});
              });
}

void FreedesktopNotifier::server_answers(Answer answer) {
  // No bus, an error, a timeout or a reply of another type all answer false.
  call_server(*state_, "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"),
              [answer = std::move(answer)](GVariant* reply, const char*) { answer(reply != nullptr); });
}

void add_notification_permission_script(PageScripts& scripts) {
  scripts.add({std::string(page_scripts::notification_permission_js), PageScript::World::page});
}

}  // namespace stillwander::platform
