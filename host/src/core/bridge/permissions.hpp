#pragma once

#include <set>
#include <string>
#include <string_view>

#include "core/bridge/caller.hpp"

namespace stillwander {

// Which built-in bridge commands the UI may call: one grant list for the window labelled
// "main", for calls from that window's own embedded content. Fixed at build time.
class PermissionSet {
 public:
  static PermissionSet compiled_in();

  bool allows(std::string_view command, const Caller& caller) const;
  const std::set<std::string, std::less<>>& granted() const { return granted_; }

  static bool is_builtin(std::string_view command) { return command.starts_with("plugin:"); }
  // "plugin:<service>|<command>", the full name of a built-in command.
  static std::string builtin_name(std::string_view service, std::string_view command) {
    return "plugin:" + std::string(service) + "|" + std::string(command);
  }
  static std::string refusal_text(std::string_view command);

  static constexpr std::string_view kGrantedWindow = "main";

 private:
  explicit PermissionSet(std::set<std::string, std::less<>> granted) : granted_(std::move(granted)) {}
  std::set<std::string, std::less<>> granted_;
};

}  // namespace stillwander
