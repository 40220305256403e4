// The updater's view of HTTP: blocking GETs, made on worker threads (several may run at once)
// and never on the event loop. The platform's client speaks https only, follows redirects,
// verifies certificates, gives up a transfer slower than the request's pace, honours the environment's proxy variables
// and sends a fixed User-Agent besides the request's headers.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/updater/transfer_pace.hpp"

namespace stillwander {

struct HttpHeader {
  std::string name;
  std::string value;
  bool operator==(const HttpHeader&) const = default;
};
using HttpHeaders = std::vector<HttpHeader>;

struct HttpRequest {
  std::string url;
  HttpHeaders headers;
  std::optional<std::chrono::milliseconds> timeout;  // none: no overall limit
  std::optional<std::string> proxy;                  // none: the environment's proxy settings
  TransferPace pace;                                 // by default, a transfer that stalls fails
};

// Takes a response in the order it arrives: its status and headers once (those of the last
// response when redirects were followed), then its body piece by piece. Either may answer false
// to stop the transfer; the GET then ends without an error.
class ResponseReader {
 public:
  virtual ~ResponseReader() = default;
  virtual bool on_head(long status, const HttpHeaders& headers) = 0;
  virtual bool on_piece(std::span<const std::uint8_t> piece) = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Fails with the client's own message when the transfer fails (no connection, TLS, timeout), or
  // with PaceWatch's when it is slower than the request's pace.
  virtual std::expected<void, std::string> get(const HttpRequest& request, ResponseReader& reader) = 0;
  // Callable from any thread: the transfer under way fails soon after, and every later one at
  // once. For the end of the program, which must not wait for a server that stopped sending.
  virtual void cancel() = 0;
};

}  // namespace stillwander
