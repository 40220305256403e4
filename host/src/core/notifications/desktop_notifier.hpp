#pragma once

#include <expected>
#include <functional>
#include <string>

#include "core/notifications/notify_call.hpp"

namespace stillwander {

// The desktop's notification server, as the notification commands need it. Answers come later,
// on the main thread; each callback is called exactly once.
class DesktopNotifier {
 public:
  using Shown = std::function<void(std::expected<void, std::string>)>;  // the system's error
  using Answer = std::function<void(bool)>;

  virtual ~DesktopNotifier() = default;
  virtual void show(const NotifyCall& call, Shown shown) = 0;
  // Whether a notification server answers now.
  virtual void server_answers(Answer answer) = 0;
};

}  // namespace stillwander
