#include "platform/linux/updater/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "core/updater/http_headers.hpp"

namespace stillwander::platform {

namespace {

constexpr long kMaxRedirects = 10;
constexpr std::string_view kCancelledText = "the transfer was cancelled: the program is ending";
// A peer that never answers must not hold the updater: a connection (TLS included) that takes
// longer than this to set up fails. Once under way, the request's pace judges the transfer.
constexpr long kConnectSeconds = 30;
// Updates come over https only, from the first address through every redirect: a file or a
// manifest fetched in clear could have been read or changed on the way.
constexpr const char* kAllowedProtocols = "https";

struct CurlEasyRelease {
  void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyRelease>;

struct CurlListRelease {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using CurlListPtr = std::unique_ptr<curl_slist, CurlListRelease>;

// libcurl's global state is made once per process, before the first handle, from whatever thread
// gets there first; it is never torn down, since a handle may still be alive at exit.
std::expected<void, std::string> init_curl_once() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (result != CURLE_OK) return std::unexpected(std::string(curl_easy_strerror(result)));
  return {};
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Collects one response's header lines; a redirect or an interim (1xx) response starts a new
// block, so the reader sees the headers of the final response only. The head goes to the reader
// with the first piece of the body, or at the end when there is none. The body bytes the reader
// took and the length its head announced are what the pace is judged on.
struct Transfer {
  CURL* handle;
  ResponseReader& reader;
  const std::atomic<bool>& cancelled;
  PaceWatch pace;
  HttpHeaders headers{};
  bool head_sent = false;
  bool stopped = false;  // the reader asked to stop
  std::uint64_t received = 0;
  std::optional<std::uint64_t> announced{};  // the final response's length, once its head is sent
  std::optional<std::string> given_up{};     // why the pace ended the transfer

  bool send_head() {
    if (head_sent) return true;
    head_sent = true;
    announced = content_length(headers);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return reader.on_head(status, headers);
  }
};

extern "C" size_t on_header_line(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    transfer.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    try {
      transfer.headers.push_back({std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
    } catch (...) {
      return 0;  // out of memory: libcurl ends the transfer with an error
    }
  }
  return size * count;
}

extern "C" size_t on_body_piece(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::span piece(reinterpret_cast<const std::uint8_t*>(data), size * count);
  try {
    transfer.received += piece.size();
    if (!transfer.send_head() || !transfer.reader.on_piece(piece)) {
      transfer.stopped = true;
      return CURL_WRITEFUNC_ERROR;
    }
  } catch (...) {
    transfer.stopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return piece.size();
}

// libcurl asks this often while data flows and about once a second while it waits, so a cancel
// or a pace that is not kept ends a stalled transfer within a second.
extern "C" int on_transfer_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.cancelled) return 1;
  try {
    auto kept = transfer.pace.keep_going(std::chrono::steady_clock::now(), transfer.received, transfer.announced);
    if (kept) return 0;
    transfer.given_up = std::move(kept.error());
  } catch (...) {
    transfer.given_up = "out of memory while following the transfer";
  }
  return 1;
}

std::expected<CurlListPtr, std::string> header_list(const HttpHeaders& headers) {
  CurlListPtr list;
  for (const auto& header : headers) {
    // "Name;" is libcurl's way to send a header with an empty value.
    const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (!longer) return std::unexpected(std::string("out of memory for the request headers"));
    list.release();
    list.reset(longer);
  }
  return list;
}

// Names the trust store when the environment's OpenSSL variables point at one.
void use_trust_store_from_environment(CURL* handle) {
  if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) curl_easy_setopt(handle, CURLOPT_CAINFO, file);
  if (const char* dir = std::getenv("SSL_CERT_DIR"); dir && *dir) curl_easy_setopt(handle, CURLOPT_CAPATH, dir);
}

// Names the address that was refused: where the last response redirected to, if it did.
std::string not_https_text(const HttpHeaders& last_response, const std::string& requested) {
  const auto location = header_value(last_response, "Location");
  return "Updates are only fetched over https; " + std::string(location.value_or(requested)) + " was not fetched";
}

}  // namespace

CurlHttpClient::CurlHttpClient(std::string user_agent) : user_agent_(std::move(user_agent)) {}

void CurlHttpClient::cancel() { cancelled_ = true; }

std::expected<void, std::string> CurlHttpClient::get(const HttpRequest& request, ResponseReader& reader) {
  if (cancelled_) return std::unexpected(std::string(kCancelledText));
  if (auto ready = init_curl_once(); !ready) return ready;
  const CurlEasyPtr handle(curl_easy_init());
  if (!handle) return std::unexpected(std::string("could not start an HTTP transfer"));
  auto headers = header_list(request.headers);
  if (!headers) return std::unexpected(headers.error());

  Transfer transfer{handle.get(), reader, cancelled_, PaceWatch(request.pace, std::chrono::steady_clock::now())};
  char error_text[CURL_ERROR_SIZE] = {};
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers->get());
  curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent_.c_str());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  use_trust_store_from_environment(h);
  if (request.proxy) curl_easy_setopt(h, CURLOPT_PROXY, request.proxy->c_str());
  // libcurl reads 0 as "no limit"; a caller's 0 ms means at once.
  if (request.timeout)
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request.timeout->count())));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no SIGALRM for name lookups
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header_line);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body_piece);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_transfer_progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl_easy_perform(h);
  if (transfer.stopped) return {};
  if (transfer.given_up) return std::unexpected(*transfer.given_up);
  if (result == CURLE_ABORTED_BY_CALLBACK) return std::unexpected(std::string(kCancelledText));
  if (result == CURLE_UNSUPPORTED_PROTOCOL) return std::unexpected(not_https_text(transfer.headers, request.url));
  if (result != CURLE_OK)
    return std::unexpected(*error_text ? std::string(error_text) : std::string(curl_easy_strerror(result)));
  // A response without a body (204, an empty file) still has its head.
  transfer.send_head();
  return {};
}

}  // namespace stillwander::platform
