#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace stillwander {

inline constexpr std::string_view kToastFailure = "Failed to show notification";

// A toast document read back into what a notification server needs.
struct LoadedToast {
  bool long_duration = false;
  std::string title;
  std::string body;
  std::string sound;  // the name after "ms-winsoundevent:Notification.", empty if none
  struct Action {
    std::string key;    // `arguments`
    std::string label;  // `content`
  };
  std::vector<Action> actions;
};

// Loads the document the way the toast system would: one that is not well-formed, or is not a
// toast, fails with "Failed to show notification: " and the parser's message.
std::expected<LoadedToast, std::string> load_toast(std::string_view document);

}  // namespace stillwander
