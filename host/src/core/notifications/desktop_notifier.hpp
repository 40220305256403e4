#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "core/notifications/notify_call.hpp"

namespace stillwander {

// The desktop's notification server, as the notification commands need it. Answers come later,
// on the main thread; each callback is called exactly once.
class DesktopNotifier {
 public:
  // The id the server gave the notification, or the system's error.
  using Shown = std::function<void(std::expected<std::uint32_t, std::string>)>;
  using Answer = std::function<void(bool)>;

  virtual ~DesktopNotifier() = default;
  virtual void show(const NotifyCall& call, Shown shown) = 0;
  // Takes `id` (as answered through `Shown`) off the screen, if it is still one of ours there;
  // from now on its buttons do nothing.
  virtual void withdraw(std::uint32_t id) = 0;
  // Whether a notification server answers now.
  virtual void server_answers(Answer answer) = 0;
};

}  // namespace stillwander
