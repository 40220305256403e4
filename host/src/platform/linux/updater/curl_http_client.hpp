// The updater's HTTP client on Linux: libcurl, one blocking transfer per call, made on the
// updater's worker threads.
#pragma once

#include <atomic>
#include <expected>
#include <string>

#include "core/updater/http_client.hpp"

namespace stillwander::platform {

// Speaks https only, for the first address and every redirect. Follows redirects (a bounded
// number), gives up a transfer slower than the request's pace (timed on the steady clock) or a
// connection that takes 30 s to set up, always verifies certificates and host names, and takes
// the proxy from the environment (HTTPS_PROXY, NO_PROXY...) unless the request names one. Transfers may run on several
// threads at once. Trust is the system store; SSL_CERT_FILE or SSL_CERT_DIR, when set, name the store to use instead,
// as they do for OpenSSL itself. Every request carries `user_agent`.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(std::string user_agent);

  std::expected<void, std::string> get(const HttpRequest& request, ResponseReader& reader) override;
  void cancel() override;

 private:
  std::string user_agent_;
  std::atomic<bool> cancelled_ = false;
};

}  // namespace stillwander::platform
