/*
 * Helpers shared by the updater tests: a scripted HTTP client, a reader for fixture files and
 * conversions to base64 and bytes. The client answers straight from its map on the calling thread,
 * so tests fill in responses first and look at the records afterwards. Fixtures are read whole, as
 * raw bytes.
 */
#pragma once

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/updater/http_client.hpp"

namespace stillwander::testing {

// An HTTP server in memory: answers each address with what the test scripted and records every
// request and how much of each body was taken.
class ScriptedHttpClient final : public HttpClient {
 public:
  struct Response {
    long status = 200;
    HttpHeaders headers;
    std::vector<std::string> pieces;
    std::string transport_error;  // non-empty: the transfer fails with this message
  };

  std::map<std::string, Response> responses;
  std::vector<HttpRequest> requests;
  std::size_t pieces_read = 0;

  std::expected<void, std::string> get(const HttpRequest& request, ResponseReader& reader) override {
    requests.push_back(request);
    const auto found = responses.find(request.url);
    if (found == responses.end()) return std::unexpected("no route to " + request.url);
    const Response& response = found->second;
    if (!response.transport_error.empty()) return std::unexpected(response.transport_error);
    // A reader that declines the head gets no pieces, and the transfer still counts as successful.
    if (!reader.on_head(response.status, response.headers)) return {};
    for (const std::string& piece : response.pieces) {
      // Counted before the reader decides, so a refused piece is included: of three pieces with
      // the second refused, this reads 2.
      ++pieces_read;
      if (!reader.on_piece({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()})) break;
    }
    return {};
  }
  void cancel() override {}
};

inline std::string fixture(const std::string& name) {
  // Binary mode matters because signatures cover the exact bytes.
  std::ifstream in(std::string(STILLWANDER_UPDATER_FIXTURES) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string to_base64(std::string_view bytes) {
  // The length macro includes the terminating NUL: 5 bytes need 8 characters and 1 NUL, so 9 here
  // and 8 after pop_back.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the terminating NUL
  return text;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace stillwander::testing
