#include "platform/linux/dbus/latest_call.hpp"

#include <memory>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

using VariantPtr = GUniquePtr<GVariant, g_variant_unref>;

void on_reply(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  const std::unique_ptr<LatestCall::Answer> answer(static_cast<LatestCall::Answer*>(data));
  GErrorPtr error;
  const VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, out_ptr(error)));
  // A cancelled call was dropped by a newer one, or by the end of its owner.
  if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  guarded("D-Bus reply", [&] { (*answer)(reply.get(), error ? error->message : nullptr); });
}

}  // namespace

void LatestCall::start(GDBusConnection* bus, const std::string& destination, Method method, GVariant* arguments,
                       const GVariantType* reply_type, Answer answer) {
  cancel();
  pending_ = GObjectRef<GCancellable>::adopt(g_cancellable_new());
  g_dbus_connection_call(bus, destination.c_str(), method.path, method.interface, method.name, arguments, reply_type,
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<int>(answer_within_.count()), pending_.get(),
                         on_reply, new Answer(std::move(answer)));
}

void LatestCall::read_property(GDBusConnection* bus, const std::string& destination, Property property, Answer answer) {
  start(bus, destination, {property.path, kPropertiesInterface, "Get"},
        g_variant_new("(ss)", property.interface, property.name), G_VARIANT_TYPE("(v)"),
        [answer = std::move(answer)](GVariant* reply, const char* error) {
          if (!reply) return answer(nullptr, error);
          const VariantPtr boxed(g_variant_get_child_value(reply, 0));
          const VariantPtr value(g_variant_get_variant(boxed.get()));
          answer(value.get(), nullptr);
        });
}

void LatestCall::cancel() noexcept {
  if (pending_) g_cancellable_cancel(pending_.get());
  pending_.reset();
}

}  // namespace stillwander::platform
