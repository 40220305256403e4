#include "platform/linux/notifications/freedesktop_notifier.hpp"

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/dbus/bus_request.hpp"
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
constexpr int kAnswerWithinMs = 5000;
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

// What `reply` returns when it is a method's return of `type`; null for anything else.
GVariant* returned(GDBusMessage* reply, const GVariantType* type) {
  if (!reply || g_dbus_message_get_message_type(reply) != G_DBUS_MESSAGE_TYPE_METHOD_RETURN) return nullptr;
  GVariant* body = g_dbus_message_get_body(reply);
  return body && g_variant_is_of_type(body, type) ? body : nullptr;
}

struct Capabilities {
  std::string server;  // the unique name that answered
  bool body_markup;
};

// Who answered GetCapabilities and whether the list names body markup; none for anything but a
// list of texts.
std::optional<Capabilities> capabilities_of(GDBusMessage* reply) {
  GVariant* body = returned(reply, G_VARIANT_TYPE("(as)"));
  const char* sender = reply ? g_dbus_message_get_sender(reply) : nullptr;
  if (!body || !sender) return std::nullopt;
  const GVariantPtr list(g_variant_get_child_value(body, 0));
  GVariantIter iter;
  g_variant_iter_init(&iter, list.get());
  const char* capability = nullptr;
  bool body_markup = false;
  while (g_variant_iter_next(&iter, "&s", &capability)) body_markup |= std::string_view(capability) == "body-markup";
  return Capabilities{sender, body_markup};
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

// One toast on its way to the server. The page is answered once: with the server's answer, or
// with a timeout if none came within kAnswerWithinMs. The call itself has no time limit, so an
// answer that comes later is still taken and the toast's buttons work.
struct ToastInFlight {
  GObjectRef<GCancellable> notifier_calls;  // cancelled once the notifier is gone: the page is not answered then
  DesktopNotifier::Shown shown;             // empty once the page has its answer
  SourceId deadline;

  void answer(std::expected<guint32, std::string> result) {
    deadline.remove();
    if (shown && !g_cancellable_is_cancelled(notifier_calls.get())) std::exchange(shown, nullptr)(std::move(result));
  }
};

gboolean on_deadline(gpointer data) noexcept {
  auto& toast = *static_cast<ToastInFlight*>(data);
  toast.deadline.ended();
  guarded("notification deadline", [&] { toast.answer(std::unexpected(std::string(kNoAnswer))); });
  return G_SOURCE_REMOVE;
}

// The server's reply, or null and the reason when there is none.
using Answered = std::function<void(GDBusMessage* reply, const char* error)>;

void on_answer(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  const std::unique_ptr<Answered> answered(static_cast<Answered*>(data));
  GErrorPtr error;
  const auto reply = GObjectRef<GDBusMessage>::adopt(
      g_dbus_connection_send_message_with_reply_finish(G_DBUS_CONNECTION(bus), result, out_ptr(error)));
  // Cancelled: the notifier is gone.
  if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  guarded("notification server answer", [&] { (*answered)(reply.get(), error ? error->message : nullptr); });
}

}  // namespace

struct FreedesktopNotifier::State {
  explicit State(ActionHandler handler) : on_action(std::move(handler)) {}
  ~State() { g_cancellable_cancel(calls.get()); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Runs `use` with the session bus, or with null and the reason when there is none. The bus is
  // asked for when first needed, and after a failure again by the next caller.
  using UseBus = std::function<void(GDBusConnection* bus, const char* error)>;
  void with_bus(UseBus use);
  void take_bus(GDBusConnection* bus, const char* error);

  // Asks the notification server on the bus, which starts one on demand where the desktop has one
  // to start; `answered` runs on the main loop, unless the notifier is gone by then. Only once
  // there is a bus.
  void ask(const char* method, GVariant* arguments, int answer_within_ms, Answered answered);

  // Runs `use` with whether the server reads markup in the body. Asks once per server: again
  // only once the name has another owner. While a question is out, later callers wait for it.
  using UseMarkup = std::function<void(bool body_markup)>;
  void with_body_markup(UseMarkup use);
  // The server's answer, or none when it did not answer with a list.
  void take_capabilities(std::optional<Capabilities> answer);

  ActionHandler on_action;                // handed to `watch` once there is a bus
  std::optional<BusRequest> bus_request;  // while the bus is asked for
  std::vector<UseBus> awaiting_bus;
  GObjectRef<GDBusConnection> connection;
  std::optional<NotificationServerWatch> watch;  // while there is a bus
  std::optional<Capabilities> capabilities;
  std::vector<UseMarkup> awaiting_capabilities;
  // Every call to the server, cancelled when the notifier goes so that no answer reaches it.
  GObjectRef<GCancellable> calls = GObjectRef<GCancellable>::adopt(g_cancellable_new());
};

void FreedesktopNotifier::State::with_bus(UseBus use) {
  if (connection) return use(connection.get(), nullptr);
  awaiting_bus.push_back(std::move(use));
  if (!bus_request)
    bus_request.emplace(G_BUS_TYPE_SESSION, [this](GDBusConnection* bus, const char* error) { take_bus(bus, error); });
}

void FreedesktopNotifier::State::take_bus(GDBusConnection* bus, const char* error) {
  // The request is over (its callback, running now, is not freed with it): after a failure the
  // next caller asks again.
  bus_request.reset();
  if (bus) {
    connection = GObjectRef<GDBusConnection>::add_ref(bus);
    watch.emplace(bus, std::move(on_action));
  }
  for (auto& use : std::exchange(awaiting_bus, {})) use(connection.get(), error);
}

void FreedesktopNotifier::State::ask(const char* method, GVariant* arguments, int answer_within_ms, Answered answered) {
  const auto message =
      GObjectRef<GDBusMessage>::adopt(g_dbus_message_new_method_call(kBusName, kObjectPath, kInterface, method));
  g_dbus_message_set_body(message.get(), arguments);
  g_dbus_connection_send_message_with_reply(connection.get(), message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                            answer_within_ms, nullptr, calls.get(), on_answer,
                                            new Answered(std::move(answered)));
}

void FreedesktopNotifier::State::with_body_markup(UseMarkup use) {
  // A name without a known owner (the watch has not heard yet, or the server has just gone) keeps
  // the last answer: most likely the same server is there.
  const std::string owner = watch ? watch->owner() : "";
  if (capabilities && (owner.empty() || owner == capabilities->server)) return use(capabilities->body_markup);
  awaiting_capabilities.push_back(std::move(use));
  if (awaiting_capabilities.size() > 1) return;
  ask("GetCapabilities", nullptr, kAnswerWithinMs,
      [this](GDBusMessage* reply, const char*) { take_capabilities(capabilities_of(reply)); });
}

void FreedesktopNotifier::State::take_capabilities(std::optional<Capabilities> answer) {
  // Not knowing, escape: markup shown as text is still readable, text read as markup may not be.
  const bool body_markup = !answer || answer->body_markup;
  if (answer) capabilities = std::move(answer);
  for (auto& waiting : std::exchange(awaiting_capabilities, {})) waiting(body_markup);
}

FreedesktopNotifier::FreedesktopNotifier(ActionHandler on_action)
    : state_(std::make_unique<State>(std::move(on_action))) {}

FreedesktopNotifier::~FreedesktopNotifier() = default;

void FreedesktopNotifier::show(const NotifyCall& call, Shown shown) {
  auto toast = std::make_shared<ToastInFlight>(state_->calls, std::move(shown));
  // The toast outlives its deadline: it removes the timer when it goes away.
  toast->deadline = SourceId(g_timeout_add(kAnswerWithinMs, on_deadline, toast.get()));
  // `state` outlives each step below: the notifier holds a step until it runs or drops it, and
  // drops the server's answers once it is gone.
  State& state = *state_;
  state.with_bus([&state, toast, call](GDBusConnection* bus, const char* error) {
    if (!bus) return toast->answer(std::unexpected(std::string(error)));
    state.with_body_markup([&state, toast, call](bool body_markup) {
      state.ask("Notify", notify_arguments(call, body_markup), G_MAXINT,
                [&state, toast](GDBusMessage* reply, const char* error) {
                  if (!reply) return toast->answer(std::unexpected(std::string(error)));
                  const auto id = shown_id(reply);
                  if (!id) return toast->answer(std::unexpected(id.error()));
                  // Kept with the connection that answered: only that server's presses of this id count.
                  const char* server = g_dbus_message_get_sender(reply);
                  if (state.watch && server) state.watch->shown(server, *id);
                  toast->answer(*id);
                });
    });
  });
}

void FreedesktopNotifier::withdraw(std::uint32_t id) {
  State& state = *state_;
  const auto server = state.watch ? state.watch->withdraw(id) : std::nullopt;
  if (!server) return;
  // Addressed to the server that showed it, so another that has just taken the name over never
  // closes a notification of its own numbered the same. Nobody waits for the answer: the id is
  // already forgotten, so its buttons do nothing whether the server closes it or not.
  g_dbus_connection_call(state.connection.get(), server->c_str(), kObjectPath, kInterface, "CloseNotification",
                         g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, kAnswerWithinMs, state.calls.get(),
                         nullptr, nullptr);
}

void FreedesktopNotifier::server_answers(Answer answer) {
  State& state = *state_;
  state.with_bus([&state, answer = std::move(answer)](GDBusConnection* bus, const char*) {
    if (!bus) return answer(false);
    state.ask("GetServerInformation", nullptr, kAnswerWithinMs, [answer](GDBusMessage* reply, const char*) {
      answer(returned(reply, G_VARIANT_TYPE("(ssss)")) != nullptr);
    });
  });
}

}  // namespace stillwander::platform
