#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "core/bridge/page_scripts.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

using UserScriptPtr = GUniquePtr<WebKitUserScript, webkit_user_script_unref>;

// The content manager of one web view: it runs the page scripts at document start, in the top
// frame of our own pages only (the embedded origin, or the dev server in a development build).
class UserContent {
 public:
  explicit UserContent(const PageScripts& scripts);

  WebKitUserContentManager* manager() const { return manager_.get(); }
  // Takes out the scripts for the first page only, once that page has loaded; later calls do nothing.
  void end_first_page();

 private:
  GObjectRef<WebKitUserContentManager> manager_;
  std::vector<UserScriptPtr> first_page_only_;
};

}  // namespace stillwander::platform
