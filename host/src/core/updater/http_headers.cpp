/*
 * Finds headers by name in list order and builds on that lookup to add defaults and read a body
 * length.
 */
#include "core/updater/http_headers.hpp"

#include <algorithm>
#include <charconv>

namespace stillwander {
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

std::optional<std::string_view> header_value(const HttpHeaders& headers, std::string_view name) {
  const auto found =
      std::ranges::find_if(headers, [&](const HttpHeader& h) { return equal_ignoring_ascii_case(h.name, name); });
  if (found == headers.end()) return std::nullopt;
  // The view points into `headers`, so it is valid only while that list lives unchanged; with a
  // repeated name the first one wins.
  return found->value;
}

HttpHeaders with_default_header(HttpHeaders headers, std::string_view name, std::string_view value) {
  if (!header_value(headers, name)) headers.push_back({std::string(name), std::string(value)});
  return headers;
}

std::optional<std::uint64_t> content_length(const HttpHeaders& headers) {
  std::optional<std::string_view> text = header_value(headers, "Content-Length");
  if (!text) return std::nullopt;
  if (text->starts_with('+')) text->remove_prefix(1);
  // from_chars stops at the first non-digit and would read "12abc" as 12, so the whole text is
  // checked first.
  if (text->empty() || !std::ranges::all_of(*text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint64_t length = 0;
  // A number too large for 64 bits counts as unknown, not as a clipped length.
  if (std::from_chars(text->data(), text->data() + text->size(), length).ec != std::errc{}) return std::nullopt;
  return length;
}

}  // namespace stillwander
