#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/message_sink.hpp"
#include "core/threading/main_thread.hpp"
#include "platform/linux/bridge/live_view.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// The host end of one window's bridge: takes each message the relay posts to the "stillwander"
// handler (in the bridge world of the window's content manager), names its caller and hands it
// to the dispatcher; the call's Reply answers the relay's promise, now or later, from any
// thread (the answer itself is always given on the main thread). `main_thread` must outlive
// every Reply.
class BridgeEndpoint {
 public:
  BridgeEndpoint(WebKitUserContentManager* manager, std::string window_label, std::shared_ptr<const LiveView> view,
                 std::weak_ptr<MessageSink> sink, const Dispatcher& dispatcher, MainThread& main_thread);
  BridgeEndpoint(const BridgeEndpoint&) = delete;
  BridgeEndpoint& operator=(const BridgeEndpoint&) = delete;

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self) noexcept;
  void handle(JSCValue* message, WebKitScriptMessageReply* reply);
  Caller caller() const;

  std::string window_label_;
  std::shared_ptr<const LiveView> view_;
  std::weak_ptr<MessageSink> sink_;
  const Dispatcher& dispatcher_;
  MainThread& main_thread_;
  SignalConnection connection_;
};

}  // namespace stillwander::platform
