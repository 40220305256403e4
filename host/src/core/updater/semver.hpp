// Semantic versions (semver.org 2.0.0) as release manifests and our own version write them.
#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stillwander {

struct SemVer {
  // A pre-release identifier: digits only compare as numbers, anything else as ASCII text.
  using Identifier = std::variant<std::uint64_t, std::string>;

  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<Identifier> pre_release;  // empty: a release
  std::string build;                    // kept for writing out; never compared

  std::string to_string() const;
};

// Precedence: build metadata is ignored, and a pre-release ranks below its release.
std::strong_ordering operator<=>(const SemVer& a, const SemVer& b);
bool operator==(const SemVer& a, const SemVer& b);

// Fails with a short reason, e.g. "unexpected character 'x' in the minor version".
std::expected<SemVer, std::string> parse_semver(std::string_view text);

}  // namespace stillwander
