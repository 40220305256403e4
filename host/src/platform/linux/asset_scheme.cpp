/*
 * Answers WebKit's requests for the app's URI scheme from an asset catalog. Registration gives
 * WebKit a callback and the catalog's address; each request then has its origin checked and its
 * path looked up, and ends in either a 200 response or a GIO error. A found file's body moves into
 * a reference-counted buffer, which the response's stream reads.
 */
#include "platform/linux/asset_scheme.hpp"

#include <gio/gio.h>

#include <string>
#include <utility>

#include "core/config/config.hpp"
#include "platform/linux/callback_guard.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace stillwander::platform {
namespace {

void fail_request(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& reason) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, reason.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The body lives in a heap string until the stream reading it is done with it.
GBytesPtr bytes_from(std::string body) {
  // The data pointer is taken after the move, because moving a short string relocates its
  // characters.
  auto* owned = new std::string(std::move(body));
  return GBytesPtr(g_bytes_new_with_free_func(owned->data(), owned->size(),
                                              [](gpointer data) { delete static_cast<std::string*>(data); },
                                              owned));
}

void respond(WebKitURISchemeRequest* request, ServedFile file) {
  // Read before the body is moved out, as the moved-from string no longer has a dependable size.
  const auto size = static_cast<gint64>(file.body.size());
  GBytesPtr body = bytes_from(std::move(file.body));
  auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(body.get()));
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
  const auto& catalog = *static_cast<const AssetCatalog*>(data);
  // Everything that can throw happens before the request is finished, so a failure here still
  // finishes it (with an error) instead of leaving the page waiting.
  const bool finished = guarded("serving an embedded file", false, [&] {
    if (!is_our_host(request)) {
      fail_request(request, G_IO_ERROR_NOT_FOUND, "no such origin");
      return true;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto served = catalog.serve(path ? path : "/");
    if (!served) {
      fail_request(request, G_IO_ERROR_NOT_FOUND, served.error());
      return true;
    }
    respond(request, std::move(*served));
    return true;
  });
  // False means an exception was caught; a refused request returns true, since it has already been
  // finished with its error.
  if (!finished) fail_request(request, G_IO_ERROR_FAILED, "the file could not be served");
}

}  // namespace

// WebKit keeps only the catalog's address, with no destroy callback, so the catalog must outlive
// every request. The const_cast just fits the gpointer parameter; on_request reads it as const
// again.
void register_asset_scheme(WebKitWebContext* context, const AssetCatalog& catalog) {
  const std::string scheme(config::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request,
                                         const_cast<AssetCatalog*>(&catalog), nullptr);
}

}  // namespace stillwander::platform
