// The release manifest: the small JSON document that says which release is the latest and
// where its update file lies, either one file for every platform or one per platform key.
#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "core/bridge/json.hpp"
#include "core/updater/semver.hpp"

namespace stillwander {

struct ReleaseFile {
  std::string url;
  std::string signature;  // base64 of the file's minisign signature file
};

struct ReleaseManifest {
  SemVer version;  // leading "v"s dropped
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;  // re-written in RFC 3339 form
  // Per platform key, or one file that serves every platform.
  std::variant<std::map<std::string, ReleaseFile>, ReleaseFile> files;
  Json raw;  // the document as read, unknown members included
};

// Fails with the reason, e.g. "the `url` field was not set on the updater response".
std::expected<ReleaseManifest, std::string> parse_release_manifest(const Json& document);

// The update file for a platform key; fails with the text that names the missing key.
std::expected<ReleaseFile, std::string> release_file_for(const ReleaseManifest& manifest,
                                                         const std::string& platform_key);

}  // namespace stillwander
