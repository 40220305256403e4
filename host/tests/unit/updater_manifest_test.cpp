/*
 * These tests feed JSON documents to parse_release_manifest and look up files in the result with
 * release_file_for. A manifest comes in two forms: a table of files per platform, or a single file
 * at the top level that serves any platform key. Parsing checks the whole document first, so the
 * lookup on a parsed manifest can fail only for a platform that is absent. Refusals are compared
 * by their full text, which names the field at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/updater/release_manifest.hpp"

namespace stillwander {
namespace {

const Json kLinuxEntry = {{"url", "https://example.com/stillwander-0.2.1"}, {"signature", "c2ln"}};

TEST(ReleaseManifest, ReadsThePerPlatformForm) {
  // The extra "unknown" field must not cause a refusal, and it must survive in the raw copy, which
  // is compared with the whole document below.
  const Json document = {{"version", "v0.2.1"},
                         {"notes", "Quieter reminders"},
                         {"pub_date", "2026-01-02T03:04:05.100+00:00"},
                         {"platforms", {{"linux-x86_64", kLinuxEntry}, {"windows-x86_64", kLinuxEntry}}},
                         {"unknown", {1, 2}}};
  const auto manifest = parse_release_manifest(document);
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->version.to_string(), "0.2.1");
  EXPECT_EQ(manifest->notes, "Quieter reminders");
  // The date is normalised: the fraction loses its trailing zeros and the zero offset becomes "Z",
  // so 05.100+00:00 turns into 05.1Z.
  EXPECT_EQ(manifest->pub_date, "2026-01-02T03:04:05.1Z");
  EXPECT_EQ(manifest->raw, document);
  const auto file = release_file_for(*manifest, "linux-x86_64");
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file->url, "https://example.com/stillwander-0.2.1");
  EXPECT_EQ(file->signature, "c2ln");
  EXPECT_EQ(release_file_for(*manifest, "linux-aarch64").error(),
            "the platform `linux-aarch64` was not found on the response `platforms` object");
}

TEST(ReleaseManifest, ReadsTheSinglePlatformFormForEveryKey) {
  // "name" stands in for the missing "version", and all of its leading "v"s are dropped. Null
  // notes and platforms count as absent, so the null platforms field does not stop the top-level
  // url and signature from being used.
  const Json document = {{"name", "vvv1.0.0-rc.1"},
                         {"url", "https://example.com/u"},
                         {"signature", "s"},
                         {"notes", nullptr},
                         {"platforms", nullptr}};
  const auto manifest = parse_release_manifest(document);
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->version.to_string(), "1.0.0-rc.1");
  EXPECT_EQ(manifest->notes, std::nullopt);
  EXPECT_EQ(manifest->pub_date, std::nullopt);
  EXPECT_EQ(release_file_for(*manifest, "anything")->url, "https://example.com/u");
}

TEST(ReleaseManifest, PrefersVersionToName) {
  const auto manifest =
      parse_release_manifest({{"version", "2.0.0"}, {"name", "Big release"}, {"url", "u"}, {"signature", "s"}});
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->version.to_string(), "2.0.0");
}

TEST(ReleaseManifest, SaysWhyAManifestIsRefused) {
  const Json single = {{"version", "1.0.0"}, {"url", "u"}, {"signature", "s"}};
  // Both helpers change a copy of the valid document, so a row built with them differs from an
  // acceptable manifest in one field and its error can come only from there.
  const auto with = [&](const std::string& key, const Json& value) {
    Json document = single;
    document[key] = value;
    return document;
  };
  const auto without = [&](const std::string& key) {
    Json document = single;
    document.erase(key);
    return document;
  };
  // A version of "v" is empty once the prefix is dropped, and a number is refused as the wrong
  // type instead of being converted. Dates are checked against the calendar, so 30 February fails.
  // The rows with a wrong "platforms" keep a valid top-level url and signature, which shows that a
  // faulty table is an error and not a reason to fall back to the single form.
  const std::pair<Json, std::string> cases[] = {
      {Json::array(), "the updater response is not a JSON object"},
      {without("url"), "the `url` field was not set on the updater response"},
      {without("signature"), "the `signature` field was not set on the updater response"},
      {without("version"), "the `version` field was not set on the updater response"},
      {with("version", "one"), "invalid value for `version`: unexpected character 'o' in the major version"},
      {with("version", "v"), "invalid value for `version`: empty version"},
      {with("version", 1), "invalid type for `version`: expected text"},
      {with("notes", 5), "invalid type for `notes`: expected text"},
      {with("url", Json::object()), "invalid type for `url`: expected text"},
      {with("pub_date", "2026-02-30T00:00:00Z"),
       "invalid value for `pub_date`: the day 30 is out of range for month 2"},
      {with("pub_date", "yesterday"), "invalid value for `pub_date`: the year must be 4 digits"},
      {with("platforms", Json::array()), "invalid type for `platforms`: expected an object"},
      {with("platforms", {{"linux-x86_64", "u"}}), "invalid type for the platform `linux-x86_64`: expected an object"},
      // Every entry must be whole, not only the one this build would pick.
      {with("platforms", {{"linux-x86_64", kLinuxEntry}, {"darwin-aarch64", {{"url", "u"}}}}),
       "the `signature` field was not set for the platform `darwin-aarch64`"},
  };
  for (const auto& [document, reason] : cases) {
    const auto manifest = parse_release_manifest(document);
    ASSERT_FALSE(manifest) << document;
    EXPECT_EQ(manifest.error(), reason) << document;
  }
}

}  // namespace
}  // namespace stillwander
