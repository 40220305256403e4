#include "platform/linux/notifications/freedesktop_notifier.hpp"

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/notifications/notification_server_watch.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kBusName = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// How long the page waits for the server: long enough for a server that is started on demand,
// short enough that its promise does not hang on a server that never answers.
constexpr guint kAnswerWithinMs = 5000;
// GIO's words for a call that was not answered in time.
constexpr const char* kNoAnswer = "Timeout was reached";

using GVariantPtr = GUniquePtr<GVariant, g_variant_unref>;

GVariant* notify_arguments(const NotifyCall& call, bool body_markup) {
  const std::string body = body_markup ? escape_markup(call.body) : call.body;
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  for (const auto& text : call.actions) g_variant_builder_add(&actions, "s", text.c_str());
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(call.desktop_entry.c_str()));
  g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string(call.sound_name.c_str()));
  return g_variant_new("(susssasa{sv}i)", call.app_name.c_str(), call.replaces_id, call.app_icon.c_str(),
                       call.summary.c_str(), body.c_str(), &actions, &hints, call.expire_timeout);
}

}  // namespace

struct FreedesktopNotifier::State : std::enable_shared_from_this<State> {
  explicit State(ActionHandler handler) : on_action(std::move(handler)) {}

  // Runs `use` with the session bus, or with null and the error when there is none.
  using UseBus = std::function<void(GDBusConnection*, const char* error)>;
  void with_bus(UseBus use);
  void adopt_bus(GDBusConnection* bus);

  // Runs `use` with whether the server reads markup in the body. Asks once per server: again
  // only once the name has another owner. While a question is out, later callers wait for it.
  using UseMarkup = std::function<void(bool body_markup)>;
  void with_body_markup(UseMarkup use);
  struct Capabilities {
    std::string server;  // the unique name that answered
    bool body_markup;
  };
  // The server's answer, or none when it did not answer with a list.
  void take_capabilities(std::optional<Capabilities> answer);

  ActionHandler on_action;  // handed to `watch` once there is a bus
  GObjectRef<GDBusConnection> connection;
  std::optional<NotificationServerWatch> watch;  // while there is a bus
  std::optional<Capabilities> capabilities;
  std::vector<UseMarkup> awaiting_capabilities;
};

namespace {

// What a pending asynchronous step needs when it completes: the notifier, if it still exists.
template <typename Callback>
struct Pending {
  std::weak_ptr<FreedesktopNotifier::State> state;
  Callback callback;
};

void on_bus(GObject*, GAsyncResult* result, gpointer data) noexcept {
  std::unique_ptr<Pending<FreedesktopNotifier::State::UseBus>> pending(
      static_cast<Pending<FreedesktopNotifier::State::UseBus>*>(data));
  guarded("session bus", [&] {
    GErrorPtr error;
    auto bus = GObjectRef<GDBusConnection>::adopt(g_bus_get_finish(result, out_ptr(error)));
    const auto state = pending->state.lock();
    if (!state) return;
    if (!bus) return pending->callback(nullptr, error ? error->message : "no session bus");
    state->adopt_bus(bus.get());
    pending->callback(state->connection.get(), nullptr);
  });
}

}  // namespace

void FreedesktopNotifier::State::adopt_bus(GDBusConnection* bus) {
  if (connection) return;
  connection = GObjectRef<GDBusConnection>::add_ref(bus);
  watch.emplace(bus, std::move(on_action));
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
    if (pending->state.expired()) return;
    pending->callback(reply.get(), reply ? nullptr : error->message);
  });
}

// One method call on the notification server that is answered within kAnswerWithinMs; `done`
// gets the reply or the system's error.
void call_server(FreedesktopNotifier::State& state, const char* method, const GVariantType* reply_type, CallDone done) {
  state.with_bus([weak = state.weak_from_this(), method, reply_type, done = std::move(done)](GDBusConnection* bus,
                                                                                             const char* error) {
    if (!bus) return done(nullptr, error);
    auto* pending = new Pending<CallDone>{weak, std::move(done)};
    g_dbus_connection_call(bus, kBusName, kObjectPath, kInterface, method, nullptr, reply_type, G_DBUS_CALL_FLAGS_NONE,
                           kAnswerWithinMs, nullptr, on_call, pending);
  });
}

using Capabilities = FreedesktopNotifier::State::Capabilities;

// Who answered GetCapabilities and whether the list names body markup; none for anything but a
// list of texts.
std::optional<Capabilities> capabilities_of(GDBusMessage* reply) {
  if (!reply || g_dbus_message_get_message_type(reply) != G_DBUS_MESSAGE_TYPE_METHOD_RETURN) return std::nullopt;
  GVariant* body = g_dbus_message_get_body(reply);
  const char* sender = g_dbus_message_get_sender(reply);
  if (!body || !sender || !g_variant_is_of_type(body, G_VARIANT_TYPE("(as)"))) return std::nullopt;
  const GVariantPtr list(g_variant_get_child_value(body, 0));
  GVariantIter iter;
  g_variant_iter_init(&iter, list.get());
  const char* capability = nullptr;
  bool body_markup = false;
  while (g_variant_iter_next(&iter, "&s", &capability)) body_markup |= std::string_view(capability) == "body-markup";
  return Capabilities{sender, body_markup};
}

using CapabilitiesDone = std::function<void(std::optional<Capabilities>)>;

void on_capabilities(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  std::unique_ptr<Pending<CapabilitiesDone>> pending(static_cast<Pending<CapabilitiesDone>*>(data));
  guarded("notification server capabilities", [&] {
    const auto reply = GObjectRef<GDBusMessage>::adopt(
        g_dbus_connection_send_message_with_reply_finish(G_DBUS_CONNECTION(bus), result, nullptr));
    if (!pending->state.expired()) pending->callback(capabilities_of(reply.get()));
  });
}

}  // namespace

void FreedesktopNotifier::State::with_body_markup(UseMarkup use) {
  // A name without a known owner (the watch has not heard yet, or the server has just gone) keeps
  // the last answer: most likely the same server is there.
  const std::string owner = watch ? watch->owner() : "";
  if (capabilities && (owner.empty() || owner == capabilities->server)) return use(capabilities->body_markup);
  awaiting_capabilities.push_back(std::move(use));
  if (awaiting_capabilities.size() > 1) return;
  const auto question = GObjectRef<GDBusMessage>::adopt(
      g_dbus_message_new_method_call(kBusName, kObjectPath, kInterface, "GetCapabilities"));
  auto* pending = new Pending<CapabilitiesDone>{
      weak_from_this(), [this](std::optional<Capabilities> answer) { take_capabilities(std::move(answer)); }};
  g_dbus_connection_send_message_with_reply(connection.get(), question.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                            kAnswerWithinMs, nullptr, nullptr, on_capabilities, pending);
}

void FreedesktopNotifier::State::take_capabilities(std::optional<Capabilities> answer) {
  // Not knowing, escape: markup shown as text is still readable, text read as markup may not be.
  const bool body_markup = !answer || answer->body_markup;
  if (answer) capabilities = std::move(answer);
  for (auto& waiting : std::exchange(awaiting_capabilities, {})) waiting(body_markup);
}

namespace {

// One toast on its way to the server. The page is answered once: with the server's answer, or
// with a timeout if none came within kAnswerWithinMs. The call itself has no time limit, so an
// answer that comes later is still taken and the toast's buttons work.
struct ToastInFlight {
  std::weak_ptr<FreedesktopNotifier::State> state;
  DesktopNotifier::Shown shown;  // empty once the page has its answer
  SourceId deadline;

  void answer(std::expected<void, std::string> result) {
    deadline.remove();
    if (shown && !state.expired()) std::exchange(shown, nullptr)(std::move(result));
  }
};

gboolean on_deadline(gpointer data) noexcept {
  auto& toast = *static_cast<ToastInFlight*>(data);
  toast.deadline.ended();
  guarded("notification deadline", [&] { toast.answer(std::unexpected(std::string(kNoAnswer))); });
  return G_SOURCE_REMOVE;
}

// The id the server gave the toast, or why there is none.
std::expected<guint32, std::string> shown_id(GDBusMessage* reply) {
  GErrorPtr error;
  if (g_dbus_message_to_gerror(reply, out_ptr(error))) return std::unexpected(std::string(error->message));
  GVariant* body = g_dbus_message_get_body(reply);
  if (!body || !g_variant_is_of_type(body, G_VARIANT_TYPE("(u)")))
    return std::unexpected(std::string("Notify was answered with type ") +
                           (body ? g_variant_get_type_string(body) : "()") + ", not (u)");
  guint32 id = 0;
  g_variant_get(body, "(u)", &id);
  return id;
}

void on_notify_answer(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  const std::unique_ptr<std::shared_ptr<ToastInFlight>> toast(static_cast<std::shared_ptr<ToastInFlight>*>(data));
  guarded("notification server answer", [&] {
    GErrorPtr error;
    const auto reply = GObjectRef<GDBusMessage>::adopt(
        g_dbus_connection_send_message_with_reply_finish(G_DBUS_CONNECTION(bus), result, out_ptr(error)));
    if (!reply) return (*toast)->answer(std::unexpected(std::string(error->message)));
    const auto id = shown_id(reply.get());
    if (!id) return (*toast)->answer(std::unexpected(id.error()));
    // Kept with the connection that answered: only that server's presses of this id count.
    const char* server = g_dbus_message_get_sender(reply.get());
    if (const auto state = (*toast)->state.lock(); state && state->watch && server) state->watch->shown(server, *id);
    (*toast)->answer({});
  });
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(ActionHandler on_action)
    : state_(std::make_shared<State>(std::move(on_action))) {}

FreedesktopNotifier::~FreedesktopNotifier() = default;

void FreedesktopNotifier::show(const NotifyCall& call, Shown shown) {
  auto toast = std::make_shared<ToastInFlight>();
  toast->state = state_;
  toast->shown = std::move(shown);
  // The toast outlives its deadline: it removes the timer when it goes away.
  toast->deadline = SourceId(g_timeout_add(kAnswerWithinMs, on_deadline, toast.get()));
  state_->with_bus([weak = std::weak_ptr(state_), toast, call](GDBusConnection* bus, const char* error) {
    if (!bus) return toast->answer(std::unexpected(std::string(error)));
    const auto state = weak.lock();
    if (!state) return;
    state->with_body_markup([bus = GObjectRef<GDBusConnection>::add_ref(bus), toast, call](bool body_markup) {
      const auto message =
          GObjectRef<GDBusMessage>::adopt(g_dbus_message_new_method_call(kBusName, kObjectPath, kInterface, "Notify"));
      g_dbus_message_set_body(message.get(), notify_arguments(call, body_markup));
      g_dbus_connection_send_message_with_reply(bus.get(), message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, G_MAXINT,
                                                nullptr, nullptr, on_notify_answer,
                                                new std::shared_ptr<ToastInFlight>(toast));
    });
  });
}

void FreedesktopNotifier::server_answers(Answer answer) {
  call_server(*state_, "GetServerInformation", G_VARIANT_TYPE("(ssss)"),
              [answer = std::move(answer)](GVariant* reply, const char*) { answer(reply != nullptr); });
}

}  // namespace stillwander::platform
