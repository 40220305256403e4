#include "platform/linux/window/web_engine.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/config/config.hpp"
#include "core/files/private_folder.hpp"
#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/window/asset_scheme.hpp"

namespace stillwander::platform {
namespace {

// Our folder in the user's data folder and in the cache folder. Fixed folders, so local storage
// survives restarts and does not depend on the executable's name. They are made here, private
// to the user, before WebKit would make them with its own, wider, mode.
GObjectRef<WebKitWebsiteDataManager> persistent_data_manager(const UserFolders& folders) {
  const std::filesystem::path data = own_folder(folders.data);
  const std::filesystem::path cache = own_folder(folders.cache);
  for (const auto& folder : {data, cache}) {
    if (auto created = create_private_folder(folder); !created) g_warning("%s", created.error().c_str());
  }
  return GObjectRef<WebKitWebsiteDataManager>::adopt(
      WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.c_str(),
                                               "base-cache-directory", cache.c_str(), nullptr)));
}

// WebKitWebDriver sets this variable for the browser it launches; nobody else does.
bool started_by_webdriver() { return std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr; }

}  // namespace

WebEngine::WebEngine(const AssetCatalog& catalog, const UserFolders& folders)
    : data_manager_(persistent_data_manager(folders)),
      context_(
          GObjectRef<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data_manager_.get()))),
      automated_(started_by_webdriver()) {
  register_asset_scheme(context_.get(), catalog);
  if (automated_) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    automation_started_ =
        SignalConnection(context_.get(), "automation-started", G_CALLBACK(on_automation_started), this);
  }
}

void WebEngine::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) noexcept {
  guarded("automation-started", [&] {
    GUniquePtr<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
    const std::string name(config::kPackageName);
    webkit_application_info_set_name(info.get(), name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    const std::string version(config::version());
    if (std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &micro) >= 1)
      webkit_application_info_set_version(info.get(), major, minor, micro);
    webkit_automation_session_set_application_info(session, info.get());
    // The session lives no longer than the context this engine owns.
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
  });
}

WebKitWebView* WebEngine::on_create_web_view(WebKitAutomationSession*, gpointer self) noexcept {
  auto* engine = static_cast<WebEngine*>(self);
  return guarded("create-web-view", static_cast<WebKitWebView*>(nullptr),
                 [&] { return engine->automation_view_ ? engine->automation_view_() : nullptr; });
}

}  // namespace stillwander::platform
