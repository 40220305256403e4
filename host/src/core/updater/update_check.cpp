/*
 * Asks the configured endpoints in turn for a release manifest and decides whether it offers
 * something newer than the running version. ManifestResponse collects one response, fetch_manifest
 * picks the first usable answer, and check_for_update compares versions and finds the file for the
 * platform. The outcome is a pending update, nullopt for nothing new, or an error text. Nothing is
 * downloaded here beyond the manifest; update_metadata writes a found update as JSON for the page.
 */
#include "core/updater/update_check.hpp"

#include <algorithm>

#include "core/updater/endpoint.hpp"
#include "core/updater/http_headers.hpp"
#include "core/updater/release_manifest.hpp"

namespace stillwander {
namespace {

// Reads a manifest response: a 2xx other than 204 has its body kept, anything else is left unread.
class ManifestResponse final : public ResponseReader {
 public:
  // Answering false for an unwanted status ends the GET without an error, so the caller has to
  // look at the status itself.
  bool on_head(long status, const HttpHeaders&) override {
    status_ = status;
    return wants_body();
  }
  bool on_piece(std::span<const std::uint8_t> piece) override {
    // Tested before the piece is kept, so the body never grows past the limit; a piece that fills
    // it exactly still fits. Stopping here is no error to the client either, which is why the flag
    // is remembered for manifest().
    too_large_ = body_.size() + piece.size() > kMaxManifestBytes;
    if (!too_large_) body_.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    return !too_large_;
  }

  long status() const { return status_; }
  bool wants_body() const { return status_ >= 200 && status_ < 300 && status_ != 204; }

  // Parsing errors carry the JSON reader's own message.
  std::expected<ReleaseManifest, std::string> manifest() const {
    if (too_large_) return std::unexpected(std::string("the release JSON is larger than 1 MiB"));
    try {
      return parse_release_manifest(Json::parse(body_));
    } catch (const Json::parse_error& error) {
      return std::unexpected(std::string(error.what()));
    }
  }

 private:
  long status_ = 0;
  std::string body_;
  bool too_large_ = false;
};

// The manifest of the first endpoint that gives one; nullopt when an endpoint answered 204.
std::expected<std::optional<ReleaseManifest>, std::string> fetch_manifest(HttpClient& http,
                                                                          const config::UpdaterSettings& settings,
                                                                          const UpdaterIdentity& identity,
                                                                          const CheckOptions& options) {
  if (settings.endpoints.empty()) return std::unexpected(std::string("Updater does not have any endpoints set."));
  const HttpHeaders headers = with_default_header(options.headers, "Accept", "application/json");
  // The caller can shorten the deadline but not lengthen it. It applies to each request, so every
  // endpoint gets the full time again.
  const auto deadline = options.timeout ? std::min(*options.timeout, kCheckDeadline) : kCheckDeadline;
  std::optional<std::string> remembered_error;
  for (const std::string_view endpoint : settings.endpoints) {
    // A new reader for each endpoint, so no body or status is left over from the one before.
    ManifestResponse response;
    const auto sent = http.get({endpoint_url(endpoint, identity), headers, deadline, options.proxy, {}}, response);
    if (!sent) {
      remembered_error = sent.error();
      continue;
    }
    // A 204 settles the matter: later endpoints are not asked, and an earlier endpoint's error is
    // dropped.
    if (response.status() == 204) return std::nullopt;
    // Another status without a usable body, such as 404, moves on without recording an error. If
    // one endpoint cannot be reached and the next answers 404, the connection error is reported;
    // if both answer 404, the general text below is.
    if (!response.wants_body()) continue;
    auto manifest = response.manifest();
    if (manifest) return std::move(*manifest);
    // Replaces any earlier error, so the last one recorded is reported.
    remembered_error = std::move(manifest.error());
  }
  return std::unexpected(remembered_error.value_or("Could not fetch a valid release JSON from the remote"));
}

}  // namespace

std::expected<std::optional<PendingUpdate>, std::string> check_for_update(HttpClient& http,
                                                                          const config::UpdaterSettings& settings,
                                                                          const UpdaterIdentity& identity,
                                                                          const CheckOptions& options) {
  // Parsed before any request, so an unreadable own version fails without touching the network.
  const auto current = parse_semver(identity.current_version);
  if (!current) return std::unexpected("invalid current version: " + current.error());
  const auto manifest = fetch_manifest(http, settings, identity, options);
  if (!manifest) return std::unexpected(manifest.error());
  // Covers a 204, an older release and an equal one. Build metadata does not count: 1.2.0+b is not
  // newer than 1.2.0, while 1.2.0 is newer than 1.2.0-beta.
  if (!*manifest || !((*manifest)->version > *current)) return std::nullopt;

  const ReleaseManifest& release = **manifest;
  // Looked up only for a newer release, so a manifest that lacks this platform is no error while
  // the program is up to date.
  const auto file = release_file_for(release, options.target.value_or(identity.platform_key()));
  if (!file) return std::unexpected(file.error());
  return PendingUpdate{.current_version = identity.current_version,
                       .version = release.version.to_string(),
                       .date = release.pub_date,
                       .body = release.notes,
                       .raw_json = release.raw,
                       .download_url = file->url,
                       .signature = file->signature,
                       .options = options};
}

Json update_metadata(std::uint64_t rid, const PendingUpdate& update) {
  // Missing texts become null, so the page finds the same members in every answer.
  const auto or_null = [](const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); };
  return Json{{"rid", rid},
              {"currentVersion", update.current_version},
              {"version", update.version},
              {"date", or_null(update.date)},
              {"body", or_null(update.body)},
              {"rawJson", update.raw_json}};
}

}  // namespace stillwander
