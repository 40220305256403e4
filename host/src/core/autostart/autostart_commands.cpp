#include "core/autostart/autostart_commands.hpp"

#include <type_traits>
#include <utility>

namespace stillwander {

namespace {

template <typename T>
T checked(const Args& args, std::expected<T, std::string> result) {
  if (!result) throw CommandError(command_failure(args.command(), result.error()));
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace

void register_autostart_commands(Dispatcher& dispatcher, AutostartService& service) {
  dispatcher.add_service(
      "autostart",
      {
          {"enable",
           [&service](const Args& args) {
             checked(args, service.enable());
             return Json();
           }},
          {"disable",
           [&service](const Args& args) {
             checked(args, service.disable());
             return Json();
           }},
          {"is_enabled", [&service](const Args& args) { return Json(checked(args, service.is_enabled())); }},
      });
}

}  // namespace stillwander
