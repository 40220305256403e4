/*
 * Runs `download_update` against a scripted HTTP client and checks the returned bytes or error,
 * the events sent on the way and the request that went out. A test scripts the answer with
 * `serve`, builds an update around a signature fixture and calls `download`, which appends events
 * to `events_`. GoogleTest builds a new fixture object for each test, so requests and events carry
 * over only between the downloads of one test. Signature and version are checked after `Finished`,
 * while a bad status, an oversized length or a failed transfer ends the download before `Started`.
 */
#include <gtest/gtest.h>

#include "core/updater/update_download.hpp"
#include "updater_test_support.hpp"

namespace stillwander {
namespace {

using testing::fixture;
using testing::ScriptedHttpClient;
using testing::to_base64;

constexpr std::string_view kUrl = "https://files.example/stillwander-0.2.1";

class UpdateDownload : public ::testing::Test {
 protected:
  // Defaults with which `update.bin.minisig` is accepted: that signature names 0.2.1, which is the
  // announced version and newer than the running 0.2.0. Tests override fields to reach a refusal.
  PendingUpdate update_with(const std::string& signature_fixture) {
    PendingUpdate update;
    update.current_version = "0.2.0";
    update.version = "0.2.1";
    update.download_url = kUrl;
    update.signature = to_base64(fixture(signature_fixture));
    update.options.headers = {{"X-Channel", "beta"}};
    return update;
  }

  std::expected<std::vector<std::uint8_t>, std::string> download(const PendingUpdate& update) {
    return download_update(http_, update, pubkey_, [this](const Json& event) { events_.push_back(event); });
  }

  // The file in the pieces a network would deliver.
  void serve(long status, HttpHeaders headers) {
    const std::string file = fixture("update.bin");
    // Keyed by the same URL as `download_url`. The 30-byte fixture is cut into 10 and 20 bytes,
    // hence the expected `progress(10)` and `progress(20)`.
    http_.responses[std::string(kUrl)] = {status, std::move(headers), {file.substr(0, 10), file.substr(10)}, {}};
  }

  static Json progress(std::size_t length) { return {{"event", "Progress"}, {"data", {{"chunkLength", length}}}}; }
  // Takes Json instead of a number so that an unknown length can be expected as null.
  static Json started(const Json& length) { return {{"event", "Started"}, {"data", {{"contentLength", length}}}}; }

  ScriptedHttpClient http_;
  const std::string pubkey_ = to_base64(fixture("maker.pub"));
  std::vector<Json> events_;
};

TEST_F(UpdateDownload, ReportsEachPieceAndVerifiesTheFile) {
  // An unusable length doesn't fail the download. The header name matches in either case and a
  // leading plus is accepted; text, a negative number or a lone plus make `Started` carry null.
  const std::pair<HttpHeaders, Json> cases[] = {
      {{{"Content-Length", "30"}}, 30},
      {{{"content-length", "+30"}}, 30},
      {{}, nullptr},
      {{{"Content-Length", "thirty"}}, nullptr},
      {{{"Content-Length", "-30"}}, nullptr},
      {{{"Content-Length", "+"}}, nullptr},
  };
  for (const auto& [headers, length] : cases) {
    events_.clear();
    serve(200, headers);
    const auto file = download(update_with("update.bin.minisig"));
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(std::string(file->begin(), file->end()), fixture("update.bin"));
    EXPECT_EQ(events_, (std::vector<Json>{started(length), progress(10), progress(20), {{"event", "Finished"}}}))
        << length;
  }
  EXPECT_EQ(http_.requests.back().headers,
            (HttpHeaders{{"X-Channel", "beta"}, {"Accept", "application/octet-stream"}}));
  EXPECT_EQ(http_.requests.back().pace, kDownloadPace);
}

TEST_F(UpdateDownload, FailsOnAStatusOutside2xxWithoutReadingTheBody) {
  // 199 lies just below the accepted range, and 304 must not pass for success although it is no
  // error status.
  for (const long status : {404L, 500L, 304L, 199L}) {
    events_.clear();
    serve(status, {});
    const auto file = download(update_with("update.bin.minisig"));
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "Download request failed with status: " + std::to_string(status));
    EXPECT_TRUE(events_.empty());
  }
  // Counted over all four downloads, since the client lives as long as the test.
  EXPECT_EQ(http_.pieces_read, 0u);
}

TEST_F(UpdateDownload, ASignatureByAnotherKeyFailsAfterFinished) {
  serve(200, {{"Content-Length", "30"}});
  const auto file = download(update_with("update.bin.stranger.minisig"));
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error(), "The signature was created with a different key than the one provided");
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back(), (Json{{"event", "Finished"}}));
}

TEST_F(UpdateDownload, InstallsOnlyTheNewerVersionThatTheSignatureNames) {
  struct Case {
    std::string name, signature_fixture, announced, running, error;
  };
  const std::string refused = "The update was refused: its signature ";
  // In the first case 0.2.1 is newer than the running 0.2.0 but isn't the announced 9.9.9. In the
  // second it matches the announcement but equals the running version. The third signature names
  // no version to compare.
  const Case cases[] = {
      {"an older release replayed under a newer version", "update.bin.minisig", "9.9.9", "0.2.0",
       refused + "is for version 0.2.1, not for the version 9.9.9 that the release JSON announces"},
      {"the running version signed again", "update.bin.minisig", "0.2.1", "0.2.1",
       refused + "is for version 0.2.1, which is not newer than the running version 0.2.1"},
      {"a signature without a version", "update.bin.unversioned.minisig", "0.2.1", "0.2.0",
       refused + "does not name the version it was signed for (the trusted comment must hold \"version:\" and the "
                 "release's version)"},
  };
  for (const Case& c : cases) {
    events_.clear();
    serve(200, {});
    PendingUpdate update = update_with(c.signature_fixture);
    update.version = c.announced;
    update.current_version = c.running;
    const auto file = download(update);
    ASSERT_FALSE(file) << c.name;
    EXPECT_EQ(file.error(), c.error) << c.name;
    EXPECT_EQ(events_.back(), (Json{{"event", "Finished"}})) << c.name;
  }
}

TEST_F(UpdateDownload, KeepsTheCallersAcceptHeader) {
  serve(200, {});
  PendingUpdate update = update_with("update.bin.minisig");
  // Replaces X-Channel too, so exactly one header is expected: ACCEPT counts as Accept, and no
  // second one is added.
  update.options.headers = {{"ACCEPT", "*/*"}};
  ASSERT_TRUE(download(update));
  EXPECT_EQ(http_.requests.back().headers, (HttpHeaders{{"ACCEPT", "*/*"}}));
}

TEST_F(UpdateDownload, RefusesAFileLargerThanAnyRelease) {
  // One byte over the limit, in the header alone: the body is still 30 bytes, so the refusal must
  // come from the announced length.
  serve(200, {{"Content-Length", std::to_string(kMaxUpdateBytes + 1)}});
  const auto file = download(update_with("update.bin.minisig"));
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error(), "The update file is larger than the 512 MiB that an update may have");
  EXPECT_TRUE(events_.empty());
}

TEST_F(UpdateDownload, PassesOnAFailedTransfer) {
  // Status 0 without headers or body, plus a transport error: that text must come back word for
  // word, not a message about status 0.
  http_.responses[std::string(kUrl)] = {0, {}, {}, "SSL certificate problem: unable to get local issuer certificate"};
  const auto file = download(update_with("update.bin.minisig"));
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error(), "SSL certificate problem: unable to get local issuer certificate");
  EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace stillwander
