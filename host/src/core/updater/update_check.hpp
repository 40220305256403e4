// Asking the release endpoints whether a newer release exists.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "core/bridge/json.hpp"
#include "core/config/config.hpp"
#include "core/updater/http_client.hpp"
#include "core/updater/updater_identity.hpp"

namespace stillwander {

struct CheckOptions {  // the check command's optional arguments
  HttpHeaders headers;
  std::optional<std::chrono::milliseconds> timeout;
  std::optional<std::string> proxy;
  std::optional<std::string> target;  // a platform key of the caller's choice
};

struct PendingUpdate {
  std::string current_version, version;   // version normalised (no leading "v")
  std::optional<std::string> date, body;  // date re-written in RFC 3339
  Json raw_json;                          // the manifest as read
  std::string download_url, signature;    // for the chosen platform key
  CheckOptions options;                   // request settings of the check
};

// The longest a check may take for one endpoint, unless its caller asks for less: a server that
// trickles its answer must not hold the updater.
inline constexpr std::chrono::milliseconds kCheckDeadline{60'000};

// A manifest larger than this is no manifest; the limit keeps a misbehaving server from filling
// memory.
inline constexpr std::size_t kMaxManifestBytes = std::size_t{1} << 20;

// Tries the endpoints in order until one gives a manifest. nullopt: no update is due (an endpoint
// answered 204, or the release is not newer than ours).
std::expected<std::optional<PendingUpdate>, std::string> check_for_update(HttpClient& http,
                                                                          const config::UpdaterSettings& settings,
                                                                          const UpdaterIdentity& identity,
                                                                          const CheckOptions& options);

// {"rid","currentVersion","version","date","body","rawJson"}; date and body null when absent.
Json update_metadata(std::uint64_t rid, const PendingUpdate& update);

}  // namespace stillwander
