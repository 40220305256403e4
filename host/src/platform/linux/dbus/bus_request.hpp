#pragma once

#include <gio/gio.h>

#include <functional>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Asks GIO for its shared connection to a bus without waiting for it: a bus that is slow to
// answer, or a system bus that is not there, must not hold up the main loop. The answer is
// dropped when this goes first. Lives on the main thread.
class BusRequest {
 public:
  // `ready` runs on the main loop with the connection (to keep beyond the call, add a reference),
  // or with null and the reason when there is none.
  using Ready = std::function<void(GDBusConnection* bus, const char* error)>;

  BusRequest(GBusType type, Ready ready);
  ~BusRequest() { g_cancellable_cancel(pending_.get()); }
  BusRequest(const BusRequest&) = delete;
  BusRequest& operator=(const BusRequest&) = delete;

 private:
  GObjectRef<GCancellable> pending_ = GObjectRef<GCancellable>::adopt(g_cancellable_new());
};

}  // namespace stillwander::platform
