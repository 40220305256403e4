#include "platform/linux/bridge/page_origin.hpp"

#include <glib.h>

#include "core/config/config.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {
namespace {

bool is_dev_build() { return !config::kDevServerUrl.empty(); }

std::string base_url() { return std::string(is_dev_build() ? config::kDevServerUrl : config::kOrigin); }

// The dev server's address as a user-content pattern: scheme and host, any path.
std::string dev_server_pattern() {
  const std::string url(config::kDevServerUrl);
  GErrorPtr error;
  GUniquePtr<GUri, g_uri_unref> uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, out_ptr(error)));
  if (!uri) return url + "/*";
  return std::string(g_uri_get_scheme(uri.get())) + "://" + g_uri_get_host(uri.get()) + "/*";
}

}  // namespace

// The page skeleton is loaded as the origin's root: the UI's router reads the location's path,
// and "/" is its timer view (the scheme serves the skeleton for "/" too).
std::string start_url(std::string_view page) {
  return base_url() + "/" + (page == "index.html" ? std::string() : std::string(page));
}

bool is_app_uri(std::string_view uri) {
  const auto under = [uri](std::string_view base) {
    return uri.size() > base.size() && uri.starts_with(base) && uri[base.size()] == '/';
  };
  return under(config::kOrigin) || (is_dev_build() && under(config::kDevServerUrl));
}

std::vector<std::string> app_uri_patterns() {
  std::vector<std::string> patterns{std::string(config::kOrigin) + "/*"};
  if (is_dev_build()) patterns.push_back(dev_server_pattern());
  return patterns;
}

}  // namespace stillwander::platform
