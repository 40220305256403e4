#include "platform/linux/web_engine.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/config/config.hpp"
#include "platform/linux/asset_scheme.hpp"
#include "platform/linux/callback_guard.hpp"

namespace stillwander::platform {
namespace {

// "$XDG_DATA_HOME/com.stillwander.app" and the same under the cache home (GLib falls back to
// ~/.local/share and ~/.cache). Fixed folders, so local storage survives restarts and does not
// depend on the executable's name.
GObjectRef<WebKitWebsiteDataManager> persistent_data_manager() {
  const std::string identifier(config::kIdentifier);
  GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr));
  GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr));
  return GObjectRef<WebKitWebsiteDataManager>::adopt(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.get(),
                   "base-cache-directory", cache_dir.get(), nullptr)));
}

// WebKitWebDriver sets this variable for the browser it launches; nobody else does.
bool started_by_webdriver() { return std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr; }

}  // namespace

WebEngine::WebEngine(const AssetCatalog& catalog)
    : data_manager_(persistent_data_manager()),
      context_(GObjectRef<WebKitWebContext>::adopt(
          webkit_web_context_new_with_website_data_manager(data_manager_.get()))),
      automated_(started_by_webdriver()) {
  register_asset_scheme(context_.get(), catalog);
  if (automated_) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    automation_started_ = SignalConnection(context_.get(), "automation-started",
                                           G_CALLBACK(on_automation_started), this);
  }
}

void WebEngine::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                      gpointer self) noexcept {
  guarded("automation-started", [&] {
    GUniquePtr<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
    const std::string name(config::kPackageName);
    webkit_application_info_set_name(info.get(), name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    const std::string version(config::kVersion);
    if (std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &micro) >= 1)
      webkit_application_info_set_version(info.get(), major, minor, micro);
    webkit_automation_session_set_application_info(session, info.get());
    // The session lives no longer than the context this engine owns.
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
  });
}

WebKitWebView* WebEngine::on_create_web_view(WebKitAutomationSession*, gpointer self) noexcept {
  auto* engine = static_cast<WebEngine*>(self);
  return guarded("create-web-view", static_cast<WebKitWebView*>(nullptr), [&] {
    return engine->automation_view_ ? engine->automation_view_() : nullptr;
  });
}

}  // namespace stillwander::platform
