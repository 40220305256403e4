// Checks that an update file was signed with the maker's minisign key.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace stillwander {

// `signature_base64` is the base64 of a whole minisign signature file, `public_key_base64` that
// of a whole public-key file. Accepts "ED" signatures (of the file's BLAKE2b-512 hash) and the
// older "Ed" ones (of the file itself); the trusted comment must carry a valid global signature.
// Answers the trusted comment, which the maker's key vouches for as much as for the file.
std::expected<std::string, std::string> verify_minisign(std::span<const std::uint8_t> file,
                                                        std::string_view signature_base64,
                                                        std::string_view public_key_base64);

}  // namespace stillwander
