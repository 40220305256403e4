/*
 * Turns version text into numbers and identifiers, orders two versions by precedence, and writes a
 * version back as text. Parsing works from the end of the text: build metadata is cut off first,
 * then the pre-release, and what remains must be three dotted numbers. Helpers return their errors
 * as text, and the parser passes the first one on. Pre-release identifiers are stored as a number
 * or a string at parse time, and the ordering relies on that choice.
 */
#include "core/updater/semver.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace stillwander {
namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Accepts plain decimal digits with no sign, space or leading zero: "0" passes and "01" does not.
// As the characters are checked first, the conversion can fail only when the value does not fit in
// 64 bits.
std::expected<std::uint64_t, std::string> parse_number(std::string_view text, std::string_view what) {
  if (text.empty()) return std::unexpected("empty " + std::string(what));
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::unexpected("unexpected character '" + std::string(1, c) + "' in the " + std::string(what));
  }
  if (text.size() > 1 && text.front() == '0')
    return std::unexpected("the " + std::string(what) + " has a leading zero");
  std::uint64_t value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{})
    return std::unexpected("the " + std::string(what) + " is too large");
  return value;
}

// Splits on '.' and checks every part: non-empty, [0-9A-Za-z-] only.
std::expected<std::vector<std::string_view>, std::string> dotted_parts(std::string_view text, std::string_view what) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    // Without a further dot the count is npos, which takes the rest of the text. A trailing dot
    // therefore gives one more, empty part: "rc." is refused just as "rc..1" is.
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (part.empty()) return std::unexpected("empty identifier in the " + std::string(what));
    if (const auto bad = std::ranges::find_if_not(part, is_identifier_char); bad != part.end())
      return std::unexpected("unexpected character '" + std::string(1, *bad) + "' in the " + std::string(what));
    parts.push_back(part);
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::string identifier_text(const SemVer::Identifier& id) {
  if (const auto* number = std::get_if<std::uint64_t>(&id)) return std::to_string(*number);
  return std::get<std::string>(id);
}

}  // namespace

std::expected<SemVer, std::string> parse_semver(std::string_view text) {
  if (text.empty()) return std::unexpected("empty version");
  SemVer version;
  // The build part has to go first because it may itself contain '-': in "1.0.0+a-b" that dash
  // does not start a pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    const auto build = dotted_parts(text.substr(plus + 1), "build metadata");
    if (!build) return std::unexpected(build.error());
    version.build = text.substr(plus + 1);
    text = text.substr(0, plus);
  }
  // The first dash separates the pre-release; later ones belong to identifiers. "1.0.0-rc-1.2"
  // gives the text "rc-1" and the number 2.
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    const auto parts = dotted_parts(text.substr(dash + 1), "pre-release");
    if (!parts) return std::unexpected(parts.error());
    for (const std::string_view part : *parts) {
      // Digits alone become a number, so that 9 ranks below 10; as text it would rank above.
      // Anything with a letter or dash, such as "1a", stays text and may start with a zero.
      if (!is_digits(part)) {
        version.pre_release.emplace_back(std::string(part));
        continue;
      }
      const auto number = parse_number(part, "pre-release number");
      if (!number) return std::unexpected(number.error());
      version.pre_release.emplace_back(*number);
    }
    text = text.substr(0, dash);
  }
  std::uint64_t* const fields[] = {&version.major, &version.minor, &version.patch};
  const std::string_view names[] = {"major version", "minor version", "patch version"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t dot = i < 2 ? text.find('.') : std::string_view::npos;
    const auto number = parse_number(text.substr(0, dot), names[i]);
    // The number is checked before the missing dot. "1.2" first parses 2 as the minor version and
    // then reports that the patch version is missing, while "1.x" complains about the 'x'.
    if (!number) return std::unexpected(number.error());
    if (i < 2 && dot == std::string_view::npos)
      return std::unexpected("the " + std::string(names[i + 1]) + " is missing");
    *fields[i] = *number;
    text = text.substr(i < 2 ? dot + 1 : text.size());
  }
  return version;
}

std::strong_ordering operator<=>(const SemVer& a, const SemVer& b) {
  if (const auto order = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); order != 0)
    return order;
  // Reached when the three numbers are equal. If just one side has a pre-release, the side without
  // it is greater: 1.0.0-rc.1 ranks below 1.0.0. When both have one, identifiers are compared in
  // turn, and a list that is a prefix of the other ranks lower, so rc is below rc.1.
  if (a.pre_release.empty() != b.pre_release.empty())
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  // A numeric identifier ranks below an alphanumeric one: variant order gives exactly that.
  return std::lexicographical_compare_three_way(a.pre_release.begin(), a.pre_release.end(), b.pre_release.begin(),
                                                b.pre_release.end());
}

// Equal means equal in precedence, so 1.0.0+a == 1.0.0+b holds. Compare the to_string() texts
// where the build metadata must match too.
bool operator==(const SemVer& a, const SemVer& b) { return (a <=> b) == 0; }

std::string SemVer::to_string() const {
  std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (std::size_t i = 0; i < pre_release.size(); ++i) text += (i == 0 ? "-" : ".") + identifier_text(pre_release[i]);
  if (!build.empty()) text += "+" + build;
  return text;
}

}  // namespace stillwander
