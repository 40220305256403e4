#pragma once

#include <expected>
#include <string>
#include <utility>

#include "core/autostart/launch_entry.hpp"
#include "core/autostart/login_entry_store.hpp"

namespace stillwander {

// The login-start service: starts this program when the user signs in, through one entry in
// `store`. It keeps no state beyond its entry, fixed at start.
class AutostartService {
 public:
  // `store` must outlive the service.
  AutostartService(LoginEntryStore& store, LaunchEntry entry) : store_(store), entry_(std::move(entry)) {}

  std::expected<void, std::string> enable() { return store_.write(entry_); }
  std::expected<void, std::string> disable() { return store_.remove(entry_.name); }
  // True when the entry is there and the user has not switched it off; the entry's command is
  // not compared with ours, so an entry written before the program moved still counts.
  std::expected<bool, std::string> is_enabled() const {
    const auto state = store_.read(entry_.name);
    if (!state) return std::unexpected(state.error());
    return state->enabled();
  }

 private:
  LoginEntryStore& store_;
  LaunchEntry entry_;
};

}  // namespace stillwander
