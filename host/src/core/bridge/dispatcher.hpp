#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/bridge/args.hpp"
#include "core/bridge/caller.hpp"
#include "core/bridge/message_sink.hpp"
#include "core/bridge/reply.hpp"
#include "core/bridge/permissions.hpp"

namespace stillwander {

// One call as a handler sees it. The handler answers through `reply`, now or later; a handler
// that throws (CommandError for bad arguments, anything else) rejects the call with the text.
struct Invocation {
  Args args;
  Caller caller;
  Reply reply;
};

// Routes bridge messages to command handlers. A message is the JSON text
// {"cmd": <name>, "args": <object>}. Built-in commands ("plugin:<service>|<command>") pass the
// permission set first; the program's own commands skip it. Every call settles exactly once.
class Dispatcher {
 public:
  using Handler = std::function<void(Invocation&)>;
  using SyncHandler = std::function<Json(const Args&)>;

  explicit Dispatcher(const PermissionSet& permissions) : permissions_(permissions) {}

  // A handler that may answer later (it moves the Reply out of the Invocation).
  void add(std::string name, Handler handler);
  // A handler that answers at once with its return value.
  void add_sync(std::string name, SyncHandler handler);
  bool has(std::string_view name) const { return handlers_.contains(name); }

  void dispatch(std::string_view message, const Caller& caller, Reply reply,
                std::weak_ptr<MessageSink> origin = {}) const;

  static std::string not_found_text(std::string_view name);
  static std::string not_implemented_text(std::string_view name);

 private:
  const PermissionSet& permissions_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace stillwander
