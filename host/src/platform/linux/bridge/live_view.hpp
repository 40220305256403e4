#pragma once

#include <webkit2/webkit2.h>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// A web view as seen by things that may outlive its window (event sinks, answers that come
// later): it reads as gone from the moment its window is destroyed, so nothing ever talks to
// a view that has been torn down.
class LiveView {
 public:
  explicit LiveView(WebKitWebView* view) : view_(GObjectRef<WebKitWebView>::add_ref(view)) {}

  WebKitWebView* get() const { return view_.get(); }  // nullptr once gone
  void release() { view_.reset(); }

 private:
  GObjectRef<WebKitWebView> view_;
};

}  // namespace stillwander::platform
