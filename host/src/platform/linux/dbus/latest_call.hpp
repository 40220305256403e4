#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// The interface through which every object's properties are read and told.
inline constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// One method call to a connection at a time, answered on the main loop. Starting the next one, or
// the end of this object, drops the answer of the one before: it tells of a state already passed.
// Lives on the main thread.
class LatestCall {
 public:
  // The reply, of the type asked for; null when the call failed (no such object or method, a reply
  // of another type, no reply in time), with the reason in `error`.
  using Answer = std::function<void(GVariant* reply, const char* error)>;

  struct Method {
    const char* path;
    const char* interface;
    const char* name;
  };
  // A property is named like a method: the object, its interface, its name.
  using Property = Method;

  // Each call is answered within `answer_within` or fails. The default is long enough for a busy
  // desktop service, and short enough that a hung one does not keep its answer pending for the
  // 25 s D-Bus waits otherwise.
  explicit LatestCall(std::chrono::milliseconds answer_within = std::chrono::seconds(5))
      : answer_within_(answer_within) {}
  ~LatestCall() { cancel(); }
  LatestCall(const LatestCall&) = delete;
  LatestCall& operator=(const LatestCall&) = delete;

  // Takes the floating reference of `arguments` (may be null: no arguments).
  void start(GDBusConnection* bus, const std::string& destination, Method method, GVariant* arguments,
             const GVariantType* reply_type, Answer answer);
  // Properties.Get of `property`: `answer` gets its value, of whichever type, in place of the reply.
  void read_property(GDBusConnection* bus, const std::string& destination, Property property, Answer answer);
  void cancel() noexcept;

 private:
  std::chrono::milliseconds answer_within_;
  GObjectRef<GCancellable> pending_;
};

}  // namespace stillwander::platform
