#include "core/bridge/dispatcher.hpp"

#include <stdexcept>
#include <utility>

#include "core/bridge/json_reader.hpp"

namespace stillwander {

namespace {

struct ParsedMessage {
  std::string command;
  Json args;
};

std::string invalid_message(std::string_view reason) { return "Invalid bridge message: " + std::string(reason); }

// The message is {"cmd": <string>, "args": <object>}; a missing "args" means no arguments.
// Other members (the page client's call id, say) are the transport's business and ignored.
// A message over the size cap is refused before it is read at all.
std::expected<ParsedMessage, std::string> parse_message(std::string_view text) {
  if (text.size() > Dispatcher::kMaxMessageBytes) {
    return std::unexpected(invalid_message("larger than " + std::to_string(Dispatcher::kMaxMessageBytes) + " bytes"));
  }
  auto read = read_json(text);
  if (!read) return std::unexpected(invalid_message(read.error()));
  Json& message = *read;
  if (!message.is_object()) return std::unexpected(invalid_message("not a JSON object"));

  const auto command = message.find("cmd");
  if (command == message.end()) return std::unexpected(invalid_message("`cmd` is missing"));
  if (!command->is_string()) return std::unexpected(invalid_message("`cmd` must be a string"));

  ParsedMessage parsed{command->get<std::string>(), Json::object()};
  if (const auto args = message.find("args"); args != message.end()) {
    if (!args->is_object()) return std::unexpected(invalid_message("`args` must be an object"));
    parsed.args = std::move(*args);
  }
  return parsed;
}

// The program's own commands carry no permissions of their own, but they are still only for
// our own page in the main window. A foreign page or another window gets the same refusal as
// for a built-in command outside the grant list: it is a refusal, not an unknown name, and it
// comes before the lookup so a foreign page cannot probe which commands exist.
bool may_call_own_commands(const Caller& caller) {
  return caller.window_label == PermissionSet::kGrantedWindow && caller.embedded_content;
}

}  // namespace

void Dispatcher::add_service(std::string_view service, std::vector<Command> commands) {
  for (auto& command : commands) {
    add_sync(PermissionSet::builtin_name(service, command.name), std::move(command.run));
  }
}

void Dispatcher::add(std::string name, Handler handler) {
  if (!handler) throw std::invalid_argument("bridge command " + name + " has no handler");
  const auto [_, inserted] = handlers_.emplace(name, std::move(handler));
  if (!inserted) throw std::invalid_argument("bridge command " + name + " is registered twice");
}

void Dispatcher::add_sync(std::string name, SyncHandler handler) {
  if (!handler) throw std::invalid_argument("bridge command " + name + " has no handler");
  add(std::move(name), [handler = std::move(handler)](Invocation& call) { call.reply.resolve(handler(call.args)); });
}

void Dispatcher::dispatch(std::string_view message, const Caller& caller, Reply reply,
                          std::weak_ptr<MessageSink> origin) const {
  auto parsed = parse_message(message);
  if (!parsed) return reply.reject(std::move(parsed.error()));
  const std::string& name = parsed->command;

  const bool builtin = PermissionSet::is_builtin(name);
  const bool permitted = builtin ? permissions_.allows(name, caller) : may_call_own_commands(caller);
  if (!permitted) return reply.reject(PermissionSet::refusal_text(name));

  const auto handler = handlers_.find(name);
  if (handler == handlers_.end()) {
    return reply.reject(builtin ? not_implemented_text(name) : not_found_text(name));
  }

  Invocation call{Args(name, std::move(parsed->args), std::move(origin), caller), std::move(reply)};
  try {
    handler->second(call);
  } catch (const CommandError& error) {
    call.reply.reject(error.text());
  } catch (const std::exception& error) {
    call.reply.reject(error.what());
  } catch (...) {
    call.reply.reject("Command " + call.args.command() + " failed");
  }
  // A handler that neither answered nor kept the Reply leaves it here; its destructor rejects.
}

std::string Dispatcher::not_found_text(std::string_view name) { return "Command " + std::string(name) + " not found"; }

std::string Dispatcher::not_implemented_text(std::string_view name) {
  return "Command " + std::string(name) + " is not available in this host";
}

}  // namespace stillwander
