#pragma once

#include <memory>
#include <string>

#include "core/bridge/message_sink.hpp"
#include "core/threading/main_thread.hpp"
#include "platform/linux/bridge/live_view.hpp"

namespace stillwander::platform {

// Delivers events and channel messages into one web view by dispatching a
// "stillwander:message" event on the page's document. Only pages of our own UI receive them,
// and a view that is gone receives nothing. A message sent from another thread (a channel of a
// worker) is handed to the main thread first. `main_thread` must outlive the sink.
class ViewMessageSink final : public MessageSink, public std::enable_shared_from_this<ViewMessageSink> {
 public:
  ViewMessageSink(std::shared_ptr<const LiveView> view, MainThread& main_thread)
      : view_(std::move(view)), main_thread_(main_thread) {}

  void deliver_event(const std::string& event, const Json& payload) override;
  void deliver_channel_message(std::uint32_t channel_id, const Json& message) override;

 private:
  void deliver(const Json& detail);

  std::shared_ptr<const LiveView> view_;
  MainThread& main_thread_;
};

// The script that hands `detail` (its JSON text, as a JS string) to the page.
std::string page_message_script(const Json& detail);

// JSON text that cannot fail on bad UTF-8 (it is replaced) and is a valid JS expression.
std::string json_text(const Json& value);

}  // namespace stillwander::platform
