/*
 * Starts an asynchronous bus lookup and passes its heap-held callback to the completion function,
 * which frees it on every path.
 */
#include "platform/linux/dbus/bus_request.hpp"

#include <memory>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

void on_bus(GObject*, GAsyncResult* result, gpointer data) noexcept {
  const std::unique_ptr<BusRequest::Ready> ready(static_cast<BusRequest::Ready*>(data));
  GErrorPtr error;
  const auto bus = GObjectRef<GDBusConnection>::adopt(g_bus_get_finish(result, out_ptr(error)));
  // Cancellation comes from the BusRequest's destructor, so whatever the callback refers to may be
  // gone too.
  if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  guarded("bus connection", [&] { (*ready)(bus.get(), error ? error->message : nullptr); });
}

}  // namespace

BusRequest::BusRequest(GBusType type, Ready ready) {
  g_bus_get(type, pending_.get(), on_bus, new Ready(std::move(ready)));
}

}  // namespace stillwander::platform
