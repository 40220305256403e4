#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stillwander {

// What the system starts at the user's sign-in: fixed when the login-start service starts.
struct LaunchEntry {
  std::string name;                  // the entry's name: the product name
  std::filesystem::path executable;  // the running executable, as the system reported it at start
  std::vector<std::string> args;     // passed on every start from the entry; the host ignores them
};

// This program's entry for the executable at `executable`: named "Stillwander", with the
// arguments "--flag1" "--flag2".
LaunchEntry login_launch_entry(std::filesystem::path executable);

// Whether the system will start the entry at sign-in: it must be there (registered) and the user
// must not have switched it off in the desktop's own start-up settings (approved).
struct LoginEntryState {
  bool registered = false;
  bool approved = true;

  bool enabled() const { return registered && approved; }
  bool operator==(const LoginEntryState&) const = default;
};

}  // namespace stillwander
