#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// One method call to a connection at a time, answered on the main loop. Starting the next one, or
// the end of this object, drops the answer of the one before: it tells of a state already passed.
// Lives on the main thread.
class LatestCall {
 public:
  // The reply, of the type asked for; null when the call failed (no such object or method, a reply
  // of another type, no reply within 5 s), with the reason in `error`.
  using Answer = std::function<void(GVariant* reply, const char* error)>;

  struct Method {
    const char* path;
    const char* interface;
    const char* name;
  };

  LatestCall() = default;
  ~LatestCall() { cancel(); }
  LatestCall(const LatestCall&) = delete;
  LatestCall& operator=(const LatestCall&) = delete;

  // Takes the floating reference of `arguments` (may be null: no arguments).
  void start(GDBusConnection* bus, const std::string& destination, Method method, GVariant* arguments,
             const GVariantType* reply_type, Answer answer);
  void cancel() noexcept;

 private:
  GObjectRef<GCancellable> pending_;
};

}  // namespace stillwander::platform
