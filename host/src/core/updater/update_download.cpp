/*
 * Gathers an update file in memory while reporting progress, and hands the bytes out only after
 * they have passed two checks. A reader judges the response head, then collects the pieces under
 * the size limit; take_body turns what it saw into the file or a reason. The signature is checked
 * before the version, because the version check reads the trusted comment that the signature check
 * returns.
 */
#include "core/updater/update_download.hpp"

#include <optional>

#include "core/updater/http_headers.hpp"
#include "core/updater/minisign.hpp"
#include "core/updater/signed_version.hpp"

namespace stillwander {
namespace {

const std::string kTooLarge = "The update file is larger than the 512 MiB that an update may have";

class DownloadResponse final : public ResponseReader {
 public:
  explicit DownloadResponse(const ProgressSink& on_event) : on_event_(on_event) {}

  bool on_head(long status, const HttpHeaders& headers) override {
    status_ = status;
    content_length_ = content_length(headers);
    // A response without a length passes here and is held to the limit piece by piece instead. A
    // length of exactly 512 MiB is still accepted.
    too_large_ = content_length_ && *content_length_ > kMaxUpdateBytes;
    return succeeded() && !too_large_;
  }

  bool on_piece(std::span<const std::uint8_t> piece) override {
    // Counted before the piece is added, so body_ never grows past the limit even when the
    // announced length was missing or too small.
    if (body_.size() + piece.size() > kMaxUpdateBytes) {
      too_large_ = true;
      return false;
    }
    if (!started_) {
      started_ = true;
      on_event_({{"event", "Started"},
                 {"data", {{"contentLength", content_length_ ? Json(*content_length_) : Json(nullptr)}}}});
    }
    on_event_({{"event", "Progress"}, {"data", {{"chunkLength", piece.size()}}}});
    body_.insert(body_.end(), piece.begin(), piece.end());
    return true;
  }

  // The whole body, or why there is none.
  std::expected<std::vector<std::uint8_t>, std::string> take_body() {
    // The status comes first, so an error page with a huge length is reported by its status and
    // not by its size. The body is moved out, so this is to be called once.
    if (!succeeded()) return std::unexpected("Download request failed with status: " + std::to_string(status_));
    if (too_large_) return std::unexpected(kTooLarge);
    return std::move(body_);
  }

 private:
  bool succeeded() const { return status_ >= 200 && status_ < 300; }

  // Only a reference: the sink must outlive the reader, which holds because both last for one
  // download_update call.
  const ProgressSink& on_event_;
  // Zero lies outside 2xx, so without a head take_body gives an error and not an empty file.
  long status_ = 0;
  std::optional<std::uint64_t> content_length_;
  bool started_ = false;
  bool too_large_ = false;
  std::vector<std::uint8_t> body_;
};

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> download_update(HttpClient& http, const PendingUpdate& update,
                                                                      std::string_view pubkey,
                                                                      const ProgressSink& on_event) {
  const HttpRequest request{update.download_url,
                            with_default_header(update.options.headers, "Accept", "application/octet-stream"),
                            update.options.timeout, update.options.proxy, kDownloadPace};
  DownloadResponse response(on_event);
  if (const auto sent = http.get(request, response); !sent) return std::unexpected(sent.error());
  auto file = response.take_body();
  if (!file) return file;
  on_event({{"event", "Finished"}});
  const auto trusted_comment = verify_minisign(*file, update.signature, pubkey);
  if (!trusted_comment) return std::unexpected(trusted_comment.error());
  if (const auto release = check_signed_version(*trusted_comment, update); !release)
    return std::unexpected(release.error());
  return file;
}

}  // namespace stillwander
