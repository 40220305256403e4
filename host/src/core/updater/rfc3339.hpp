// Date-times in RFC 3339 form, as release manifests give their publication date.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace stillwander {

// Reads an RFC 3339 date-time and writes it back in one canonical form: upper-case "T", the
// fraction of a second without trailing zeros (none when zero), and "Z" for a zero offset, else
// "+HH:MM". Fails with the reason, e.g. "the day 30 is out of range for month 2".
std::expected<std::string, std::string> normalise_rfc3339(std::string_view text);

}  // namespace stillwander
