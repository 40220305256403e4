// Stand-in until the updater core lands on main: its declarations only, as agreed. Removed when
// main is merged in.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/json.hpp"
#include "core/config/config.hpp"
#include "core/updater/http_client.hpp"

namespace stillwander {

std::expected<void, std::string> validate_updater_settings(const config::UpdaterSettings& settings);

struct UpdaterIdentity {
  std::string current_version, target, arch;
  std::string platform_key() const;
};
// An empty optional means that the page left that setting out of its check; the timeout counts in
// milliseconds.
struct CheckOptions {
  HttpHeaders headers;
  std::optional<std::chrono::milliseconds> timeout;
  std::optional<std::string> proxy;
  std::optional<std::string> target;
};
// Keeps the options of the check that found it, because download_update takes no options of its
// own.
struct PendingUpdate {
  std::string current_version, version;
  std::optional<std::string> date, body;
  Json raw_json;
  std::string download_url, signature;
  CheckOptions options;
};
// Has three outcomes: an error text, success with an empty optional when there is nothing newer to
// offer, or success with an update. A caller must test both layers before it reads the update.
std::expected<std::optional<PendingUpdate>, std::string> check_for_update(
    HttpClient& http, const config::UpdaterSettings& settings, const UpdaterIdentity& identity,
    const CheckOptions& options);
// The page gets `rid` with the metadata and names the update by it when it asks for the download.
Json update_metadata(std::uint64_t rid, const PendingUpdate& update);

using ProgressSink = std::function<void(const Json& event)>;
// The signature comes with `update` and the key from the caller. The whole file is returned in
// memory, the form in which UpdateInstaller::install takes it.
std::expected<std::vector<std::uint8_t>, std::string> download_update(
    HttpClient& http, const PendingUpdate& update, std::string_view pubkey, const ProgressSink& on_event);

enum class InstallerKind { zip, exe, msi, elf };
std::optional<InstallerKind> installer_kind(std::span<const std::uint8_t> file);

}  // namespace stillwander
