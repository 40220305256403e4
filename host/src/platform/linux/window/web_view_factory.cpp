#include "platform/linux/window/web_view_factory.hpp"

#include <string_view>

#include "core/config/config.hpp"

namespace stillwander::platform {
namespace {

using FeatureListPtr = GUniquePtr<WebKitFeatureList, webkit_feature_list_unref>;

void set_feature(WebKitSettings* settings, std::string_view identifier, bool enabled) {
  FeatureListPtr features(webkit_settings_get_all_features());
  for (gsize i = 0, n = webkit_feature_list_get_length(features.get()); i < n; ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features.get(), i);
    if (const char* id = webkit_feature_get_identifier(feature); id && identifier == id) {
      webkit_settings_set_feature_enabled(settings, feature, enabled);
      return;
    }
  }
  g_warning("WebKit has no feature %.*s", static_cast<int>(identifier.size()), identifier.data());
}

void apply_settings(WebKitSettings* settings) {
  // Software rendering: without a GPU, compositing through Mesa costs several times the CPU.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The UI's once-a-second countdown must keep its pace while the window sits in the tray.
  set_feature(settings, "HiddenPageDOMTimerThrottling", false);
  if (!config::kDevServerUrl.empty()) {
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  }
}

}  // namespace

GObjectRef<WebKitWebView> create_web_view(const WebEngine& engine, WebKitUserContentManager* content) {
  auto settings = GObjectRef<WebKitSettings>::adopt(webkit_settings_new());
  apply_settings(settings.get());
  // "is-controlled-by-automation" can only be given at construction; a driver refuses to
  // drive a view that lacks it.
  return GObjectRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", engine.context(), "user-content-manager", content, "settings",
                   settings.get(), "is-controlled-by-automation", engine.automated() ? TRUE : FALSE, nullptr)));
}

}  // namespace stillwander::platform
