#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/args.hpp"
#include "core/bridge/caller.hpp"
#include "core/bridge/message_sink.hpp"
#include "core/bridge/permissions.hpp"
#include "core/bridge/reply.hpp"

namespace stillwander {

// One call as a handler that may answer later sees it: it answers through `reply`, now or later.
struct Invocation {
  Args args;
  Reply reply;
};

// Routes bridge messages to command handlers. A message is the JSON text
// {"cmd": <name>, "args": <object>}. Built-in commands ("plugin:<service>|<command>") pass the
// permission set first; the program's own commands skip it. Every call settles exactly once: a
// handler that throws (CommandError for bad arguments, anything else) rejects it with the text.
class Dispatcher {
 public:
  // Generous for settings and events, small enough that a runaway page cannot make the host
  // spend seconds and gigabytes reading one message.
  static constexpr std::size_t kMaxMessageBytes = 4 * 1024 * 1024;

  using Handler = std::function<void(Invocation&)>;
  // Answers at once with its return value; `args.caller()` names who called.
  using SyncHandler = std::function<Json(const Args&)>;

  // One row of a service's table: the command's name within the service and its handler.
  struct Command {
    std::string_view name;
    SyncHandler run;
  };

  explicit Dispatcher(const PermissionSet& permissions) : permissions_(permissions) {}

  // Every command of a built-in service, each as "plugin:<service>|<name>".
  void add_service(std::string_view service, std::vector<Command> commands);
  // A handler that may answer later (it moves the Reply out of the Invocation).
  void add(std::string name, Handler handler);
  // A handler that answers at once: the program's own commands, which have no service prefix.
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
