#include "platform/linux/bridge/bridge_endpoint.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "platform/linux/bridge/bridge_scripts.hpp"
#include "platform/linux/bridge/page_origin.hpp"
#include "platform/linux/bridge/view_message_sink.hpp"
#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {
namespace {

using ScriptReplyPtr = GUniquePtr<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

// The answer as the relay reads it: {"ok": true, "value": <result>} or {"ok": false, "error":
// <text>}. A failure travels as JSON too, never as the promise's rejection, because WebKit takes
// that text as a C string and would cut it at a NUL byte the page put into an argument.
std::string answer_text(const CommandResult& result) {
  if (result) return R"({"ok":true,"value":)" + json_text(*result) + "}";
  return R"({"ok":false,"error":)" + json_text(Json(result.error())) + "}";
}

// Settles the relay's promise with the answer's text. An answer for a view that is gone is
// dropped with the reply.
class PendingAnswer {
 public:
  PendingAnswer(WebKitScriptMessageReply* reply, JSCContext* js, std::weak_ptr<const LiveView> view)
      : reply_(webkit_script_message_reply_ref(reply)),
        js_(GObjectRef<JSCContext>::add_ref(js)),
        view_(std::move(view)) {}

  void settle(const CommandResult& result) const {
    const auto view = view_.lock();
    if (!view || !view->get()) return;
    // JSON text escapes every control character, so it holds no NUL byte to stop at.
    const std::string text = answer_text(result);
    auto value = GObjectRef<JSCValue>::adopt(jsc_value_new_string(js_.get(), text.c_str()));
    webkit_script_message_reply_return_value(reply_.get(), value.get());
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
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler, kBridgeWorld);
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
  // As bytes, so that a NUL byte in the message reaches the reader (which refuses it) instead
  // of ending the text early.
  GBytesPtr bytes(jsc_value_to_string_as_bytes(message));
  gsize size = 0;
  const auto* data = bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : nullptr;
  dispatcher_.dispatch(std::string_view(data ? data : "", size), caller(), std::move(call_reply), sink_);
}

gboolean BridgeEndpoint::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self) noexcept {
  guarded("bridge message", [&] { static_cast<BridgeEndpoint*>(self)->handle(message, reply); });
  // Handled in every case: a Reply that is dropped by a failure above still rejects the call.
  return TRUE;
}

}  // namespace stillwander::platform
