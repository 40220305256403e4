/*
 * Checks how a store name becomes a path inside the store folder or is refused. Accepted names are
 * relative, may have subfolders and are appended unchanged, while refusals share one message that
 * quotes the name. The name is judged by its text and by the same rules on each platform, so forms
 * that matter on Windows are refused on POSIX too.
 */
#include "core/store/store_path.hpp"

#include <gtest/gtest.h>

#include <string>

namespace stillwander {
namespace {

const std::filesystem::path kFolder = "/home/user/.config/com.stillwander.app";

TEST(StorePathTest, PlainRelativeNamesResolveInsideTheFolder) {
  // Leading dots alone are no ground for refusal: "..settings.json" is accepted because the
  // component is not ".." itself.
  const struct {
    std::string name;
    const char* expected;
  } cases[] = {
      {"settings.json", "/home/user/.config/com.stillwander.app/settings.json"},
      {"onboarding.json", "/home/user/.config/com.stillwander.app/onboarding.json"},
      {"default.json", "/home/user/.config/com.stillwander.app/default.json"},
      {"..settings.json", "/home/user/.config/com.stillwander.app/..settings.json"},
      {"backups/settings.json", "/home/user/.config/com.stillwander.app/backups/settings.json"},
      {"my settings.json", "/home/user/.config/com.stillwander.app/my settings.json"},
  };
  for (const auto& c : cases) {
    const auto path = resolve_store_path(kFolder, c.name);
    // The streamed part runs only when the check fails, so error() is not read from a result that
    // holds a path.
    ASSERT_TRUE(path.has_value()) << c.name << ": " << path.error();
    EXPECT_EQ(path->string(), c.expected);
  }
}

TEST(StorePathTest, RefusesNamesThatCouldLeaveTheFolder) {
  const struct {
    // A std::string with a given length, so that one name can hold a NUL: "settings.json" is 13
    // characters, the NUL one and "/../../x" eight, which makes 22. As a plain literal it would
    // end at the NUL and pass as "settings.json".
    std::string name;
    const char* quoted;
  } cases[] = {
      {"", R"("")"},
      {"/etc/x", R"("/etc/x")"},
      {"../x", R"("../x")"},
      {"..", R"("..")"},
      {"a/../../x", R"("a/../../x")"},
      {"a/../settings.json", R"("a/../settings.json")"},  // stays inside, but no ".." at all
      {".", R"(".")"},
      {"./settings.json", R"("./settings.json")"},
      {"a//settings.json", R"("a//settings.json")"},
      {"backups/", R"("backups/")"},
      {std::string("settings.json\0/../../x", 22), R"("settings.json\u0000/../../x")"},
      // Separators, drive letters and streams on Windows: refused everywhere alike.
      {R"(..\..\x.json)", R"("..\\..\\x.json")"},
      {R"(backups\settings.json)", R"("backups\\settings.json")"},
      {R"(C:\x.json)", R"("C:\\x.json")"},
      {"C:x.json", R"("C:x.json")"},
      {"settings.json:stream", R"("settings.json:stream")"},
      // Windows drops the dots and spaces that end a component: these would name the folder or the one above.
      {"...", R"("...")"},
      {".. /x", R"(".. /x")"},
      {"a/ /settings.json", R"("a/ /settings.json")"},
  };
  for (const auto& c : cases) {
    const auto path = resolve_store_path(kFolder, c.name);
    ASSERT_FALSE(path.has_value()) << c.name << " -> " << path->string();
    EXPECT_EQ(path.error(), std::string("must be a relative file name inside the store folder, without \".\" or "
                                        "\"..\" (") +
                                c.quoted + ")");
  }
}

}  // namespace
}  // namespace stillwander
