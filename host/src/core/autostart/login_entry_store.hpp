#pragma once

#include <expected>
#include <string>

#include "core/autostart/launch_entry.hpp"

namespace stillwander {

// Where the system keeps the entries it starts at sign-in. Every call acts on the system at once
// and keeps nothing; a failure is the system's error, in words.
class LoginEntryStore {
 public:
  virtual ~LoginEntryStore() = default;
  // Writes `entry` whole, switched on, replacing any earlier entry of its name.
  virtual std::expected<void, std::string> write(const LaunchEntry& entry) = 0;
  // Removes the entry named `name`; fails when there is none.
  virtual std::expected<void, std::string> remove(const std::string& name) = 0;
  // What the system will do with the entry named `name` at the next sign-in; no entry is
  // not registered, not a failure.
  virtual std::expected<LoginEntryState, std::string> read(const std::string& name) const = 0;
};

}  // namespace stillwander
