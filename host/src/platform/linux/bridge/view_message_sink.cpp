#include "platform/linux/bridge/view_message_sink.hpp"

#include "platform/linux/bridge/page_origin.hpp"

namespace stillwander::platform {
namespace {

// JSON is a subset of JS since ES2019, but the line and paragraph separators are escaped anyway
// so that the script reads the same on any engine.
std::string escape_line_separators(std::string text) {
  static constexpr std::string_view kSeparators[] = {"\u2028", "\u2029"};
  static constexpr std::string_view kEscapes[] = {"\\u2028", "\\u2029"};
  for (int i = 0; i < 2; ++i) {
    for (auto at = text.find(kSeparators[i]); at != std::string::npos;
         at = text.find(kSeparators[i], at + kEscapes[i].size()))
      text.replace(at, kSeparators[i].size(), kEscapes[i]);
  }
  return text;
}

}  // namespace

std::string json_text(const Json& value) {
  return escape_line_separators(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string page_message_script(const Json& detail) {
  // The detail is a string holding JSON, exactly like the page's own events carry.
  return "document.dispatchEvent(new CustomEvent('stillwander:message', {detail: " +
         json_text(Json(json_text(detail))) + "}));";
}

void ViewMessageSink::deliver_event(const std::string& event, const Json& payload) {
  deliver(Json{{"event", event}, {"payload", payload}});
}

void ViewMessageSink::deliver_channel_message(std::uint32_t channel_id, const Json& message) {
  deliver(Json{{"channel", channel_id}, {"message", message}});
}

void ViewMessageSink::deliver(const Json& detail) {
  if (!main_thread_.is_current()) {
    return main_thread_.post_to(weak_from_this(), [detail](ViewMessageSink& sink) { sink.deliver(detail); });
  }
  WebKitWebView* view = view_->get();
  if (!view) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri || !is_app_uri(uri)) return;
  const std::string script = page_message_script(detail);
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace stillwander::platform
