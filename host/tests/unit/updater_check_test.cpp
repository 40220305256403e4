/*
 * Checks the search for a newer release, the filling in of endpoint addresses and the rule on
 * which endpoints the settings may name. The HTTP client is scripted with answers keyed by URL and
 * records the requests it gets, so a test can look at both the outcome and the traffic. A check's
 * result has two layers: an error, or a value that is itself empty when no update is due. That is
 * why the tests check the outer layer before they look into the inner one.
 */
#include <gtest/gtest.h>

#include "core/updater/endpoint.hpp"
#include "core/updater/update_check.hpp"
#include "core/updater/updater_settings_check.hpp"
#include "updater_test_support.hpp"

namespace stillwander {
namespace {

using testing::ScriptedHttpClient;

// The running version, target and architecture. The last two form the platform key linux-x86_64,
// which manifest() uses unless told otherwise.
const UpdaterIdentity kIdentity{"0.2.0", "linux", "x86_64"};
constexpr std::string_view kFirst = "https://one.example/releases/latest.json";
constexpr std::string_view kSecond = "https://two.example/releases/latest.json";

// Builds a manifest with a single platform entry. The version is written as given in both places,
// so "v0.2.1" also gives a download address that ends in /v0.2.1.
std::string manifest(const std::string& version, const std::string& platform = "linux-x86_64") {
  return Json{{"version", version},
              {"notes", "Fixes"},
              {"pub_date", "2026-01-02T03:04:05+01:00"},
              {"platforms", {{platform, {{"url", "https://files.example/" + version}, {"signature", "sig"}}}}}}
      .dump();
}

// A 200 answer whose body comes in one piece.
ScriptedHttpClient::Response ok(const std::string& body) { return {200, {}, {body}, {}}; }

// The settings hold views, not copies, so the text behind the URLs must outlive them; the
// constants above do.
config::UpdaterSettings endpoints(std::vector<std::string_view> urls) { return {std::move(urls), "key"}; }

TEST(UpdateCheck, FindsANewerReleaseForThisPlatform) {
  ScriptedHttpClient http;
  // Split across pieces as a network would deliver it.
  const std::string body = manifest("v0.2.1");
  http.responses[std::string(kFirst)] = {200, {}, {body.substr(0, 7), body.substr(7)}, {}};
  const auto update = check_for_update(http, endpoints({kFirst}), kIdentity, {});
  ASSERT_TRUE(update) << update.error();
  ASSERT_TRUE(*update);
  // The reported version loses its leading v, while rawJson keeps the manifest as it was sent. The
  // date keeps its own offset and is not turned into UTC.
  EXPECT_EQ(update_metadata(7, **update), (Json{{"rid", 7},
                                                {"currentVersion", "0.2.0"},
                                                {"version", "0.2.1"},
                                                {"date", "2026-01-02T03:04:05+01:00"},
                                                {"body", "Fixes"},
                                                {"rawJson", Json::parse(body)}}));
  EXPECT_EQ((*update)->download_url, "https://files.example/v0.2.1");
  EXPECT_EQ((*update)->signature, "sig");
  ASSERT_EQ(http.requests.size(), 1u);
  // The caller gave no headers, so this one was added by the check.
  EXPECT_EQ(http.requests[0].headers, (HttpHeaders{{"Accept", "application/json"}}));
}

TEST(UpdateCheck, OnlyAGreaterVersionIsAnUpdate) {
  // Versions compare by semantic versioning: 0.3.0-beta.1 is below 0.3.0-beta.2, which is below
  // 0.3.0, and what follows a plus sign does not count. Equal or lower versions are a normal
  // answer without an update, not an error.
  const std::tuple<std::string, std::string, bool> cases[] = {
      {"0.2.0", "v0.2.1", true},       {"0.2.0", "0.2.0", false},         {"0.2.0", "vv0.2.0", false},
      {"0.2.0", "0.1.9", false},       {"0.3.0", "0.3.0-beta.1", false},  {"0.3.0-beta.1", "0.3.0-beta.2", true},
      {"0.3.0-beta.2", "0.3.0", true}, {"0.2.0", "0.2.0+rebuild", false},
  };
  for (const auto& [current, release, due] : cases) {
    ScriptedHttpClient http;
    http.responses[std::string(kFirst)] = ok(manifest(release));
    const auto update = check_for_update(http, endpoints({kFirst}), {current, "linux", "x86_64"}, {});
    ASSERT_TRUE(update) << update.error();
    EXPECT_EQ(update->has_value(), due) << current << " -> " << release;
  }
}

TEST(UpdateCheck, KeepsTheCallersSettings) {
  ScriptedHttpClient http;
  // The manifest offers only linux-aarch64, so an update can be found only if the target in the
  // options replaces the identity's linux-x86_64.
  http.responses[std::string(kFirst)] = ok(manifest("1.0.0", "linux-aarch64"));
  // The accept header is in lower case on purpose: header names ignore case, so the default Accept
  // must not be added beside it.
  const CheckOptions options{{{"accept", "application/vnd.release+json"}, {"X-Channel", "beta"}},
                             std::chrono::milliseconds(1500),
                             "http://proxy.local:3128",
                             "linux-aarch64"};
  const auto update = check_for_update(http, endpoints({kFirst}), kIdentity, options);
  ASSERT_TRUE(update && *update);
  EXPECT_EQ((*update)->download_url, "https://files.example/1.0.0");
  EXPECT_EQ(http.requests[0].headers, options.headers);
  EXPECT_EQ(http.requests[0].timeout, options.timeout);
  EXPECT_EQ(http.requests[0].proxy, options.proxy);
  EXPECT_EQ(http.requests[0].pace, TransferPace{});  // a manifest is bounded by its deadline and a stall
  EXPECT_EQ((*update)->options.headers, options.headers);
}

TEST(UpdateCheck, NeverWaitsLongerThanItsDeadline) {
  using std::chrono::milliseconds;
  // Without a timeout the deadline is used, a shorter one such as 1500 ms is kept, and one twice
  // the deadline is cut down to it.
  const std::pair<std::optional<milliseconds>, milliseconds> cases[] = {
      {std::nullopt, kCheckDeadline},
      {milliseconds(1500), milliseconds(1500)},
      {kCheckDeadline * 2, kCheckDeadline},
  };
  for (const auto& [asked, used] : cases) {
    ScriptedHttpClient http;
    http.responses[std::string(kFirst)] = ok(manifest("0.2.0"));
    CheckOptions options;
    options.timeout = asked;
    ASSERT_TRUE(check_for_update(http, endpoints({kFirst}), kIdentity, options));
    EXPECT_EQ(http.requests[0].timeout, used);
  }
}

// A 204 ends the search. The second endpoint offers 9.0.0, which would be found if the check went
// on; the single request shows that it does not.
TEST(UpdateCheck, NoContentMeansNoUpdateAndNoBodyRead) {
  ScriptedHttpClient http;
  http.responses[std::string(kFirst)] = {204, {}, {"not read"}, {}};
  http.responses[std::string(kSecond)] = ok(manifest("9.0.0"));
  const auto update = check_for_update(http, endpoints({kFirst, kSecond}), kIdentity, {});
  ASSERT_TRUE(update) << update.error();
  EXPECT_FALSE(*update);
  EXPECT_EQ(http.pieces_read, 0u);
  EXPECT_EQ(http.requests.size(), 1u);
}

TEST(UpdateCheck, TriesTheEndpointsInOrder) {
  const std::string newer = manifest("0.3.0");
  const std::string not_json = "<html>";
  // One byte over the limit, the smallest size that must be refused.
  const std::string large(kMaxManifestBytes + 1, ' ');
  const std::string fetch_failed = "Could not fetch a valid release JSON from the remote";
  using Response = ScriptedHttpClient::Response;
  struct Case {
    std::string name;
    Response first, second;
    std::string error;  // empty: the second endpoint's update is found
  };
  // An error from a transfer, from parsing or from the manifest is remembered and answered if no
  // later endpoint gives a good manifest. A bad HTTP status leaves no error of its own, so two of
  // them end in the general text, and a 404 after bad JSON does not replace the JSON error.
  const Case cases[] = {
      {"a 404 is passed over", {404, {}, {"gone"}, {}}, ok(newer), ""},
      {"only a 404", {404, {}, {"gone"}, {}}, {404, {}, {}, {}}, fetch_failed},
      {"a server error is passed over", {503, {}, {}, {}}, {500, {}, {}, {}}, fetch_failed},
      {"bad JSON is forgotten once one is good", ok(not_json), ok(newer), ""},
      {"bad JSON is remembered",
       ok(not_json),
       {404, {}, {}, {}},
       "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - "
       "invalid literal; last read: '<'"},
      {"a bad manifest is remembered",
       ok(R"({"version":"1.0.0"})"),
       {404, {}, {}, {}},
       "the `url` field was not set on the updater response"},
      {"a failed transfer is remembered",
       {0, {}, {}, "Could not resolve host: one.example"},
       {404, {}, {}, {}},
       "Could not resolve host: one.example"},
      {"a failed transfer is forgotten", {0, {}, {}, "timed out"}, ok(newer), ""},
      {"a huge manifest is refused",
       {200, {}, {large}, {}},
       {404, {}, {}, {}},
       "the release JSON is larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    ScriptedHttpClient http;
    http.responses[std::string(kFirst)] = c.first;
    http.responses[std::string(kSecond)] = c.second;
    const auto update = check_for_update(http, endpoints({kFirst, kSecond}), kIdentity, {});
    // Two requests in each case: a failure at the first endpoint does not stop the search.
    EXPECT_EQ(http.requests.size(), 2u) << c.name;
    if (c.error.empty()) {
      ASSERT_TRUE(update && *update) << c.name;
      EXPECT_EQ((*update)->version, "0.3.0") << c.name;
    } else {
      ASSERT_FALSE(update) << c.name;
      EXPECT_EQ(update.error(), c.error) << c.name;
    }
  }
}

// Both manifests lack this platform. That is an error for 0.3.0, which would be an update, but
// goes unmentioned for 0.1.0, which is older than the running 0.2.0.
TEST(UpdateCheck, LooksForThePlatformOnlyWhenAnUpdateIsDue) {
  ScriptedHttpClient http;
  http.responses[std::string(kFirst)] = ok(manifest("0.3.0", "windows-x86_64"));
  const auto newer = check_for_update(http, endpoints({kFirst}), kIdentity, {});
  ASSERT_FALSE(newer);
  EXPECT_EQ(newer.error(), "the platform `linux-x86_64` was not found on the response `platforms` object");

  http.responses[std::string(kFirst)] = ok(manifest("0.1.0", "windows-x86_64"));
  const auto older = check_for_update(http, endpoints({kFirst}), kIdentity, {});
  ASSERT_TRUE(older) << older.error();
  EXPECT_FALSE(*older);
}

// An empty list is an error here, not a quiet answer that there is no update, and nothing is
// requested.
TEST(UpdateCheck, NeedsAnEndpoint) {
  ScriptedHttpClient http;
  const auto update = check_for_update(http, endpoints({}), kIdentity, {});
  ASSERT_FALSE(update);
  EXPECT_EQ(update.error(), "Updater does not have any endpoints set.");
  EXPECT_TRUE(http.requests.empty());
}

// The date and the notes are left unset. They must appear as null, since leaving the keys out
// would make the comparison fail.
TEST(UpdateMetadata, WritesNullForWhatTheManifestLacks) {
  PendingUpdate update;
  update.current_version = "0.2.0";
  update.version = "0.3.0";
  update.raw_json = {{"version", "0.3.0"}};
  EXPECT_EQ(update_metadata(1, update), (Json{{"rid", 1},
                                              {"currentVersion", "0.2.0"},
                                              {"version", "0.3.0"},
                                              {"date", nullptr},
                                              {"body", nullptr},
                                              {"rawJson", {{"version", "0.3.0"}}}}));
}

// A placeholder is filled in wherever it occurs, also twice in one address, and in two spellings:
// plain braces, or braces escaped as %7B and %7D. Names in capitals and escapes in lower case are
// not recognised and stay as they are.
TEST(EndpointUrl, FillsInThePlaceholders) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://r.example/releases/latest.json", "https://r.example/releases/latest.json"},
      {"https://r.example/%7B%7Btarget%7D%7D/%7B%7Barch%7D%7D/%7B%7Bcurrent_version%7D%7D",
       "https://r.example/linux/x86_64/0.2.0"},
      {"https://r.example/u?v={{current_version}}&t={{target}}&a={{arch}}&again={{arch}}",
       "https://r.example/u?v=0.2.0&t=linux&a=x86_64&again=x86_64"},
      {"https://r.example/{{TARGET}}/%7b%7btarget%7d%7d", "https://r.example/{{TARGET}}/%7b%7btarget%7d%7d"},
  };
  for (const auto& [endpoint, url] : cases) EXPECT_EQ(endpoint_url(endpoint, kIdentity), url) << endpoint;
}

// The scheme is compared without regard to case, and one bad endpoint spoils the whole list even
// after a good one. A single slash after the colon is not enough. An empty list passes here,
// although check_for_update refuses it.
TEST(UpdaterSettingsCheck, AcceptsOnlyHttpsEndpoints) {
  const std::pair<std::vector<std::string_view>, bool> cases[] = {
      {{}, true},
      {{"https://r.example/releases/latest.json"}, true},
      {{"HTTPS://r.example/latest.json", "https://s.example/latest.json"}, true},
      {{"http://r.example/releases/latest.json"}, false},
      {{"https://r.example/latest.json", "ftp://r.example/latest.json"}, false},
      {{"r.example/latest.json"}, false},
      {{"https:/r.example"}, false},
  };
  for (const auto& [urls, valid] : cases) {
    const auto checked = validate_updater_settings({urls, "key"});
    // The list is tested for emptiness first because back() must not be called on an empty vector.
    EXPECT_EQ(checked.has_value(), valid) << (urls.empty() ? "(none)" : urls.back());
    if (!valid) {
      EXPECT_EQ(checked.error(), "The configured updater endpoint must use a secure protocol like `https`.");
    }
  }
}

}  // namespace
}  // namespace stillwander
