#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "core/assets/asset_catalog.hpp"
#include "core/folders/user_folders.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// The one web context of the process: persistent page storage in our folders of the user's data
// and cache folders, our scheme serving the embedded files, and WebDriver automation when (and only when)
// WebKit's own inspector variable says a driver started us.
class WebEngine {
 public:
  // `catalog` must outlive the engine.
  WebEngine(const AssetCatalog& catalog, const UserFolders& folders);
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  WebKitWebContext* context() const { return context_.get(); }
  bool automated() const { return automated_; }

  // Under automation, the driver's "new browsing context" is the view this names (the main
  // window's); WebDriver then drives the real UI, not a blank page.
  void set_automation_view(std::function<WebKitWebView*()> view) { automation_view_ = std::move(view); }

 private:
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                    gpointer self) noexcept;
  static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer self) noexcept;

  GObjectRef<WebKitWebsiteDataManager> data_manager_;
  GObjectRef<WebKitWebContext> context_;
  bool automated_ = false;
  std::function<WebKitWebView*()> automation_view_;
  SignalConnection automation_started_;
};

}  // namespace stillwander::platform
