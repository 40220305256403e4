#include "platform/linux/window/asset_scheme.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>

#include "core/config/config.hpp"
#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/window/served_files.hpp"

namespace stillwander::platform {
namespace {

void fail_request(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& reason) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, reason.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The stream takes its own reference to the bytes: nothing is copied.
void respond(WebKitURISchemeRequest* request, const ServedFiles::File& file) {
  const auto size = static_cast<gint64>(g_bytes_get_size(file.body.get()));
  auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(file.body.get()));
  auto response = GObjectRef<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), file.media_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

bool is_our_host(WebKitURISchemeRequest* request) {
  const std::string expected = std::string(config::kOrigin) + "/";
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  return uri && std::string_view(uri).starts_with(expected);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) noexcept {
  auto& files = *static_cast<ServedFiles*>(data);
  // Everything that can throw happens before the request is finished, so a failure here still
  // finishes it (with an error) instead of leaving the page waiting.
  const bool finished = guarded("serving an embedded file", false, [&] {
    if (!is_our_host(request)) {
      fail_request(request, G_IO_ERROR_NOT_FOUND, "no such origin");
      return true;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    const auto served = files.serve(path ? path : "/");
    if (!served) {
      fail_request(request, G_IO_ERROR_NOT_FOUND, served.error());
      return true;
    }
    respond(request, *served);
    return true;
  });
  if (!finished) fail_request(request, G_IO_ERROR_FAILED, "the file could not be served");
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetCatalog& catalog) {
  const std::string scheme(config::kScheme);
  // The context owns the served files and drops them with itself.
  auto files = std::make_unique<ServedFiles>(catalog);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, files.release(),
                                         [](gpointer files) { delete static_cast<ServedFiles*>(files); });
}

}  // namespace stillwander::platform
