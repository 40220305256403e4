/*
 * Ties a downloaded release to the version named in its signature's trusted comment. The version
 * is cut out of the tab-separated comment, parsed, and compared first with the announced version
 * and then with the running one. The comment must already have passed signature verification,
 * because nothing here checks where it came from.
 */
#include "core/updater/signed_version.hpp"

#include <optional>

#include "core/updater/semver.hpp"

namespace stillwander {
namespace {

constexpr std::string_view kVersionField = "version:";

// The value of the comment's version field; fields are separated by tabs, as in minisign's own.
std::optional<std::string_view> version_field(std::string_view comment) {
  while (!comment.empty()) {
    const std::size_t end = comment.find('\t');
    const std::string_view field = comment.substr(0, end);
    // The first field with this prefix wins, and later ones are not looked at.
    if (field.starts_with(kVersionField)) return field.substr(kVersionField.size());
    // The last field has no tab after it, so the whole rest is removed and the loop ends.
    comment.remove_prefix(end == std::string_view::npos ? comment.size() : end + 1);
  }
  return std::nullopt;
}

}  // namespace

std::expected<void, std::string> check_signed_version(std::string_view trusted_comment, const PendingUpdate& update) {
  const auto signed_version = parse_semver(version_field(trusted_comment).value_or(""));
  if (!signed_version)
    return std::unexpected(std::string(
        "The update was refused: its signature does not name the version it was signed for (the trusted comment "
        "must hold \"version:\" and the release's version)"));
  const auto announced = parse_semver(update.version);
  const auto running = parse_semver(update.current_version);
  // Compares the written forms because == ignores build metadata: a signature for 1.2.0+a does not
  // cover an announced 1.2.0+b.
  if (!announced || signed_version->to_string() != announced->to_string())
    return std::unexpected("The update was refused: its signature is for version " + signed_version->to_string() +
                           ", not for the version " + update.version + " that the release JSON announces");
  // An unreadable running version is refused as well, since newer cannot then be shown. The
  // comparison is strict: the same version, or one that differs only in build metadata, does not
  // pass.
  if (!running || !(*signed_version > *running))
    return std::unexpected("The update was refused: its signature is for version " + signed_version->to_string() +
                           ", which is not newer than the running version " + update.current_version);
  return {};
}

}  // namespace stillwander
