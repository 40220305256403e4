/*
 * The values compiled into the program are pinned here: its identity, the main window's settings,
 * the updater's endpoint and its public key. Most are compared with literals, so a deliberate
 * change of configuration has to be made here too. The endpoint and the key are checked by their
 * form instead. For the key, a small base64 decoder is defined first and tested on its own, since
 * the key test uses it twice, once for the whole file and once for the key line inside.
 */
#include "core/config/config.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/updater/semver.hpp"

namespace stillwander {
namespace {

// Plain base64 (with padding), enough to look inside the compiled-in public key.
std::optional<std::string> base64_decode(std::string_view text) {
  // A character's position here is its 6-bit value: A is 0, T is 19, / is 63.
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Only whole groups of four are taken, so text without its padding is refused.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    unsigned bits = 0;
    int padding = 0;
    for (std::size_t j = i; j < i + 4; ++j) {
      const bool last_group = i + 4 == text.size();
      // Padding counts only in the last two places of the last group. Elsewhere, as in "T=Q=", the
      // sign falls through to the lookup, which does not find it, and the text is refused.
      if (text[j] == '=' && last_group && j >= i + 2 && (padding > 0 || j == i + 2 || j == i + 3)) {
        ++padding;
        // The shift keeps the group at 24 bits, so the bytes below are taken from the same places
        // with or without padding.
        bits <<= 6;
        continue;
      }
      const auto index = kAlphabet.find(text[j]);
      // Once padding has begun, only more padding may follow.
      if (index == std::string_view::npos || padding > 0) return std::nullopt;
      // For "TWE=" the values 19, 22 and 4 and one padding shift make 0x4D6100: the bytes 0x4D and
      // 0x61 are "Ma", and the last is left out.
      bits = bits << 6 | static_cast<unsigned>(index);
    }
    out += static_cast<char>(bits >> 16 & 0xFF);
    if (padding < 2) out += static_cast<char>(bits >> 8 & 0xFF);
    if (padding < 1) out += static_cast<char>(bits & 0xFF);
  }
  return out;
}

TEST(Base64ForTheseTests, DecodesKnownValues) {
  EXPECT_EQ(base64_decode(""), "");
  EXPECT_EQ(base64_decode("TWFu"), "Man");
  EXPECT_EQ(base64_decode("TWE="), "Ma");
  EXPECT_EQ(base64_decode("TQ=="), "M");
  EXPECT_EQ(base64_decode("TQ="), std::nullopt);
  EXPECT_EQ(base64_decode("T=Q="), std::nullopt);
  EXPECT_EQ(base64_decode("TW!u"), std::nullopt);
}

TEST(Config, ApplicationIdentity) {
  EXPECT_EQ(config::kProductName, "Stillwander");
  EXPECT_EQ(config::kPackageName, "stillwander");
  // The project's version, whatever the release: one that the updater can compare with a release's.
  EXPECT_TRUE(parse_semver(config::version()).has_value()) << config::version();
  EXPECT_EQ(config::kIdentifier, "com.stillwander.app");
  EXPECT_EQ(config::kDescription, "Break Timer App for Productivity, Health & Focus");
  EXPECT_FALSE(config::kAuthor.empty());
}

TEST(Config, MainWindow) {
  const auto& window = config::kMainWindow;
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Stillwander");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_TRUE(window.resizable && window.maximizable && window.minimizable && window.closable);
  EXPECT_TRUE(window.decorations && window.visible && window.focused);
  EXPECT_FALSE(window.fullscreen || window.maximized || window.always_on_top || window.always_on_bottom ||
               window.transparent || window.skip_taskbar);
}

// A build has no release channel (no endpoint, the default) or one.
TEST(Config, UpdaterEndpointIsNoneOrOneHttpsAddressOfTheReleaseManifest) {
  const auto settings = config::updater_settings();
  ASSERT_LE(settings.endpoints.size(), 1u);
  if (settings.endpoints.empty()) return;
  const std::string_view endpoint = settings.endpoints.front();
  ASSERT_TRUE(endpoint.starts_with("https://")) << endpoint;
  const auto authority_end = endpoint.find('/', 8);
  ASSERT_NE(authority_end, std::string_view::npos) << endpoint;
  EXPECT_GT(authority_end, 8u) << "no host in " << endpoint;
  EXPECT_EQ(endpoint.substr(authority_end), "/releases/latest.json");
  EXPECT_EQ(endpoint.find_first_of("{} "), std::string_view::npos) << "placeholder in " << endpoint;
}

TEST(Config, UpdaterPublicKeyIsAMinisignKeyFile) {
  const auto settings = config::updater_settings();
  // 152 characters are 38 groups of four, and 38 times 3 is 114: the file fills its last group,
  // without padding.
  EXPECT_EQ(settings.pubkey.size(), 152u);
  const auto file = base64_decode(settings.pubkey);
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->size(), 114u);

  const auto first_break = file->find('\n');
  ASSERT_NE(first_break, std::string::npos);
  EXPECT_TRUE(file->starts_with("untrusted comment: "));
  const auto key_line = file->substr(first_break + 1);
  ASSERT_TRUE(key_line.ends_with('\n'));
  // The final line break is cut off because the decoder refuses it. For the same reason a further
  // line after the key would fail here.
  const auto key = base64_decode(std::string_view(key_line).substr(0, key_line.size() - 1));
  ASSERT_TRUE(key.has_value());
  // A minisign public key is 2 bytes of algorithm, 8 of key id and 32 of key, together 42.
  EXPECT_EQ(key->size(), 42u);
  EXPECT_TRUE(key->starts_with("Ed"));
}

}  // namespace
}  // namespace stillwander
