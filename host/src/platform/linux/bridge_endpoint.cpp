#include "platform/linux/bridge_endpoint.hpp"

#include <string>
#include <utility>

#include "platform/linux/bridge_scripts.hpp"
#include "platform/linux/callback_guard.hpp"
#include "platform/linux/page_origin.hpp"
#include "platform/linux/view_message_sink.hpp"

namespace stillwander::platform {
namespace {

using ScriptReplyPtr = GUniquePtr<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

// Answers the relay's promise: the result's JSON text as a JS string, or the failure text as
// the promise's rejection. An answer for a view that is gone is dropped with the reply.
class PendingAnswer {
 public:
  PendingAnswer(WebKitScriptMessageReply* reply, JSCContext* js, std::weak_ptr<const LiveView> view)
      : reply_(webkit_script_message_reply_ref(reply)),
        js_(GObjectRef<JSCContext>::add_ref(js)),
        view_(std::move(view)) {}

  void settle(const CommandResult& result) const {
    const auto view = view_.lock();
    if (!view || !view->get()) return;
    if (result) {
      const std::string text = json_text(*result);
      auto value = GObjectRef<JSCValue>::adopt(jsc_value_new_string(js_.get(), text.c_str()));
      webkit_script_message_reply_return_value(reply_.get(), value.get());
    } else {
      webkit_script_message_reply_return_error_message(reply_.get(), result.error().c_str());
    }
  }

 private:
  ScriptReplyPtr reply_;
  GObjectRef<JSCContext> js_;
  std::weak_ptr<const LiveView> view_;
};

}  // namespace

BridgeEndpoint::BridgeEndpoint(WebKitUserContentManager* manager, std::string window_label,
                               std::shared_ptr<const LiveView> view, std::weak_ptr<MessageSink> sink,
                               const Dispatcher& dispatcher, MainThread& main_thread)
    : window_label_(std::move(window_label)),
      view_(std::move(view)),
      sink_(std::move(sink)),
      dispatcher_(dispatcher),
      main_thread_(main_thread) {
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandler;
  connection_ = SignalConnection(manager, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler,
                                                                         kBridgeWorld);
}

Caller BridgeEndpoint::caller() const {
  WebKitWebView* view = view_->get();
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  return Caller{window_label_, uri != nullptr && is_app_uri(uri)};
}

void BridgeEndpoint::handle(JSCValue* message, WebKitScriptMessageReply* reply) {
  // The answer holds WebKit objects, so it is settled, and let go, on the main thread only.
  auto answer = std::make_shared<PendingAnswer>(reply, jsc_value_get_context(message), view_);
  Reply call_reply = main_thread_reply(main_thread_, [answer](CommandResult result) { answer->settle(result); });
  if (!jsc_value_is_string(message)) {
    call_reply.reject("Invalid bridge message: the message is not a string");
    return;
  }
  GCharPtr text(jsc_value_to_string(message));
  dispatcher_.dispatch(text ? text.get() : "", caller(), std::move(call_reply), sink_);
}

gboolean BridgeEndpoint::on_message(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self) noexcept {
  guarded("bridge message", [&] { static_cast<BridgeEndpoint*>(self)->handle(message, reply); });
  // Handled in every case: a Reply that is dropped by a failure above still rejects the call.
  return TRUE;
}

}  // namespace stillwander::platform
