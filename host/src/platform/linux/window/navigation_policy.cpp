/*
 * Keeps a web view on the app's own pages and sends web links the user follows to the system
 * browser. WebKit's "decide-policy" signal enters through the static handler, which runs the
 * decision under a guard and reports whether it was settled here. Other decision types are left to
 * WebKit.
 */
#include "platform/linux/window/navigation_policy.hpp"

#include <optional>
#include <string_view>

#include "platform/linux/bridge/page_origin.hpp"
#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {
namespace {

bool is_web_link(std::string_view uri) { return uri.starts_with("https://") || uri.starts_with("http://"); }

void open_in_system_browser(GtkWindow* window, const char* uri) {
  GErrorPtr error;
  if (!gtk_show_uri_on_window(window, uri, GDK_CURRENT_TIME, out_ptr(error))) {
    g_warning("could not open %s in the system browser: %s", uri, error ? error->message : "unknown reason");
  }
}

}  // namespace

// The handler receives the raw `this`, so the object must stay at its address while connected.
NavigationPolicy::NavigationPolicy(WebKitWebView* view, GtkWindow* window)
    : window_(window), connection_(view, "decide-policy", G_CALLBACK(on_decide_policy), this) {}

bool NavigationPolicy::decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return false;  // responses: WebKit's default

  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A null address becomes empty text, which fails is_web_link, so null never reaches the browser
  // call.
  const std::string_view target = uri ? uri : "";

  // New-window requests skip this branch, so even an app address opens no second view.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_app_uri(target)) {
    webkit_policy_decision_use(decision);
    return true;
  }
  webkit_policy_decision_ignore(decision);
  if (webkit_navigation_action_is_user_gesture(action) && is_web_link(target)) open_in_system_browser(window_, uri);
  return true;
}

gboolean NavigationPolicy::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer self) noexcept {
  // Empty means the decision threw; false means WebKit should decide.
  const auto decided = guarded("navigation policy", std::optional<bool>(), [&] {
    return std::optional<bool>(static_cast<NavigationPolicy*>(self)->decide(decision, type));
  });
  if (!decided) {
    // Deciding failed: staying on our own page is the safe side.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return *decided ? TRUE : FALSE;
}

}  // namespace stillwander::platform
