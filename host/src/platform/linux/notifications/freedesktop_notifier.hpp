#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/notifications/desktop_notifier.hpp"

namespace stillwander::platform {

// Toasts through org.freedesktop.Notifications on the session bus, asynchronously: the event
// loop never waits for the server. A toast the server has not taken within 5 s is reported as
// failed, yet its answer is still awaited: a toast shown late keeps working buttons. A button
// pressed on a notification this process showed is handed to `on_action` with its key (on the
// main thread), when the press is signalled by the server that showed it; everything else is
// ignored (see NotificationServerWatch). Lives on the main thread.
class FreedesktopNotifier final : public DesktopNotifier {
 public:
  using ActionHandler = std::function<void(const std::string& key)>;

  explicit FreedesktopNotifier(ActionHandler on_action);
  ~FreedesktopNotifier() override;
  FreedesktopNotifier(const FreedesktopNotifier&) = delete;
  FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

  void show(const NotifyCall& call, Shown shown) override;
  void withdraw(std::uint32_t id) override;
  void server_answers(Answer answer) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace stillwander::platform
