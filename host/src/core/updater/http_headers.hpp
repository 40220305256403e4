// Looking up response and request headers, whose names compare without regard to case.
#pragma once

#include <optional>
#include <string_view>

#include "core/updater/http_client.hpp"

namespace stillwander {

// Header names, URL schemes: ASCII letters compare without regard to case.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

std::optional<std::string_view> header_value(const HttpHeaders& headers, std::string_view name);

// The headers with `name: value` added unless a header of that name is already there.
HttpHeaders with_default_header(HttpHeaders headers, std::string_view name, std::string_view value);

// A Content-Length value: decimal digits with an optional leading "+"; anything else is unknown.
std::optional<std::uint64_t> content_length(const HttpHeaders& headers);

}  // namespace stillwander
