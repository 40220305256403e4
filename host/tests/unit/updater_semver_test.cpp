/*
 * Tests parsing, ordering and printing of semantic versions. The ordering test compares a sorted
 * list with itself, pair by pair, while the others cover build metadata and the exact error texts
 * of parse_semver. Valid input goes through a small helper that turns a parse error into an
 * exception, so the comparisons can be written on plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/updater/semver.hpp"

namespace stillwander {
namespace {

// Throws on a text that does not parse, which GoogleTest reports as a failure of the running test
// with the parser's reason in it.
SemVer version(const std::string& text) {
  auto parsed = parse_semver(text);
  if (!parsed) throw std::runtime_error(text + ": " + parsed.error());
  return *parsed;
}

TEST(SemVer, OrdersByPrecedence) {
  // Strictly ascending: every pair must compare the way their places do.
  const std::vector<std::string> ascending = {"0.2.0",
                                              "0.2.1",
                                              "0.3.0-beta.1",
                                              "0.3.0",
                                              "0.10.0",
                                              "1.0.0-0",
                                              "1.0.0-2",
                                              "1.0.0-10",
                                              "1.0.0-alpha",
                                              "1.0.0-alpha.1",
                                              "1.0.0-alpha.beta",
                                              "1.0.0-beta",
                                              "1.0.0-beta.2",
                                              "1.0.0-beta.11",
                                              "1.0.0-rc.1",
                                              "1.0.0",
                                              "1.0.1",
                                              "1.1.0",
                                              "2.0.0",
                                              "18446744073709551615.0.0"};
  // All 400 ordered pairs of the 20 versions are compared, including each with itself, so equality
  // and both directions are covered. The list holds the rules: numeric identifiers compare as
  // numbers (2 before 10) and come before words, a longer list follows its own prefix, and a
  // release follows its pre-releases.
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      EXPECT_EQ(version(ascending[i]) <=> version(ascending[j]), i <=> j) << ascending[i] << " vs " << ascending[j];
    }
  }
}

TEST(SemVer, IgnoresBuildMetadataButKeepsIt) {
  EXPECT_EQ(version("1.0.0+build.5"), version("1.0.0+other"));
  EXPECT_EQ(version("1.0.0-rc.1+x"), version("1.0.0-rc.1"));
  // Build metadata must not lift a pre-release to or above its release.
  EXPECT_LT(version("1.0.0-rc.1+zzz"), version("1.0.0"));
  EXPECT_EQ(version("1.0.0-rc.1+build.5").to_string(), "1.0.0-rc.1+build.5");
}

TEST(SemVer, RefusesWhatIsNoVersion) {
  // The last row is 2^64, one more than the largest major version in the ordering test, so it must
  // be refused and not wrap round to 0.
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty version"},
      {"1.2", "the patch version is missing"},
      {"1", "the minor version is missing"},
      {"1.2.3.4", "unexpected character '.' in the patch version"},
      {"01.2.3", "the major version has a leading zero"},
      {"1.2.x", "unexpected character 'x' in the patch version"},
      {"1..3", "empty minor version"},
      {"v1.2.3", "unexpected character 'v' in the major version"},
      {"1.2.3-", "empty identifier in the pre-release"},
      {"1.2.3-a..b", "empty identifier in the pre-release"},
      {"1.2.3-01", "the pre-release number has a leading zero"},
      {"1.2.3-a_b", "unexpected character '_' in the pre-release"},
      {"1.2.3+", "empty identifier in the build metadata"},
      {"18446744073709551616.0.0", "the major version is too large"},
  };
  for (const auto& [text, reason] : cases) {
    const auto parsed = parse_semver(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), reason) << text;
  }
}

}  // namespace
}  // namespace stillwander
