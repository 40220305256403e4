/*
 * Turns the updater's JSON answer into a ReleaseManifest and picks the update file for a platform
 * from it. Parsing goes field by field and stops at the first problem, whose text is passed up
 * unchanged or with the field's name in front. Text members go through optional_text, which keeps
 * "absent" apart from "wrong type" so that callers can treat the two differently. The files come
 * either from `platforms` or from the document's own `url` and `signature`, and release_file_for
 * handles both shapes.
 */
#include "core/updater/release_manifest.hpp"

#include <algorithm>
#include <functional>

#include "core/updater/rfc3339.hpp"

namespace stillwander {
namespace {

std::string not_set(std::string_view field) {
  return "the `" + std::string(field) + "` field was not set on the updater response";
}

// A member that may be absent (or null) but must be text when present.
std::expected<std::optional<std::string>, std::string> optional_text(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  // The outer expected reports a wrong type and the inner optional an absent member, so callers
  // test both levels.
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) return std::unexpected("invalid type for `" + std::string(key) + "`: expected text");
  return found->get<std::string>();
}

std::expected<SemVer, std::string> read_version(const Json& object) {
  auto version = optional_text(object, "version");
  // `name` stands in only when `version` is absent or null; a `version` of the wrong type stays an
  // error.
  if (version && !*version) version = optional_text(object, "name");
  if (!version) return std::unexpected(version.error());
  if (!*version) return std::unexpected(not_set("version"));
  const std::string& text = **version;
  // "vv1.2.3" is parsed as "1.2.3". For "v" or empty text the search finds nothing, and min turns
  // that into the text's length, because substr would throw on npos; the parser then gets empty
  // text.
  auto parsed = parse_semver(std::string_view(text).substr(std::min(text.find_first_not_of('v'), text.size())));
  if (!parsed) return std::unexpected("invalid value for `version`: " + parsed.error());
  return parsed;
}

std::expected<ReleaseFile, std::string> read_file(const Json& object,
                                                  const std::function<std::string(std::string_view)>& missing) {
  // `missing` words the error for the place being read, the response or one platform. `url` is
  // checked first, so an entry lacking both members reports `url`.
  const auto url = optional_text(object, "url");
  if (!url) return std::unexpected(url.error());
  if (!*url) return std::unexpected(missing("url"));
  const auto signature = optional_text(object, "signature");
  if (!signature) return std::unexpected(signature.error());
  if (!*signature) return std::unexpected(missing("signature"));
  return ReleaseFile{**url, **signature};
}

std::expected<std::map<std::string, ReleaseFile>, std::string> read_platforms(const Json& platforms) {
  if (!platforms.is_object()) return std::unexpected(std::string("invalid type for `platforms`: expected an object"));
  std::map<std::string, ReleaseFile> files;
  for (const auto& [key, entry] : platforms.items()) {
    if (!entry.is_object()) return std::unexpected("invalid type for the platform `" + key + "`: expected an object");
    auto file = read_file(entry, [&](std::string_view field) {
      return "the `" + std::string(field) + "` field was not set for the platform `" + key + "`";
    });
    // One bad entry rejects the whole manifest, even when it belongs to a platform other than the
    // asking one.
    if (!file) return std::unexpected(file.error());
    files.emplace(key, std::move(*file));
  }
  return files;
}

}  // namespace

std::expected<ReleaseManifest, std::string> parse_release_manifest(const Json& document) {
  if (!document.is_object()) return std::unexpected(std::string("the updater response is not a JSON object"));
  ReleaseManifest manifest;
  manifest.raw = document;
  auto version = read_version(document);
  if (!version) return std::unexpected(version.error());
  manifest.version = std::move(*version);

  auto notes = optional_text(document, "notes");
  if (!notes) return std::unexpected(notes.error());
  manifest.notes = std::move(*notes);

  const auto pub_date = optional_text(document, "pub_date");
  if (!pub_date) return std::unexpected(pub_date.error());
  // An absent date is fine, but one that is present and cannot be read fails the manifest.
  if (*pub_date) {
    auto date = normalise_rfc3339(**pub_date);
    if (!date) return std::unexpected("invalid value for `pub_date`: " + date.error());
    manifest.pub_date = std::move(*date);
  }

  const auto platforms = document.find("platforms");
  // `platforms` wins when present, and a top-level `url` is then ignored. An empty object also
  // parses, and release_file_for later fails for whatever key is asked.
  if (platforms != document.end() && !platforms->is_null()) {
    auto files = read_platforms(*platforms);
    if (!files) return std::unexpected(files.error());
    manifest.files = std::move(*files);
  } else {
    auto file = read_file(document, not_set);
    if (!file) return std::unexpected(file.error());
    manifest.files = std::move(*file);
  }
  return manifest;
}

std::expected<ReleaseFile, std::string> release_file_for(const ReleaseManifest& manifest,
                                                         const std::string& platform_key) {
  // A single file serves any platform, so the key is not looked at here.
  if (const auto* single = std::get_if<ReleaseFile>(&manifest.files)) return *single;
  const auto& per_platform = std::get<std::map<std::string, ReleaseFile>>(manifest.files);
  const auto found = per_platform.find(platform_key);
  if (found == per_platform.end())
    return std::unexpected("the platform `" + platform_key + "` was not found on the response `platforms` object");
  return found->second;
}

}  // namespace stillwander
