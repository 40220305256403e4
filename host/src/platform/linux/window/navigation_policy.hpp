#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Keeps every frame of a view on our own pages. Any other navigation, and every request for a
// new window, is refused; when the user followed a web link (http or https), the link opens in
// the system browser instead.
class NavigationPolicy {
 public:
  NavigationPolicy(WebKitWebView* view, GtkWindow* window);
  NavigationPolicy(const NavigationPolicy&) = delete;
  NavigationPolicy& operator=(const NavigationPolicy&) = delete;

 private:
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) noexcept;
  bool decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);

  GtkWindow* window_;  // the view's own toplevel, alive as long as the view
  SignalConnection connection_;
};

}  // namespace stillwander::platform
