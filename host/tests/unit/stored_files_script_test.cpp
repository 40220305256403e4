/*
 * Checks the script text that stored_files_script builds from a folder and a list of file names.
 * Each test writes real files to a scratch folder, builds the script, then undoes its encoding and
 * compares the JSON inside with what was written.
 */
#include "core/store/stored_files_script.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "core/bridge/json.hpp"
#include "store_test_support.hpp"

namespace stillwander {
namespace {

using testing::ScratchFolder;
using testing::write_text;

// What the script sets, read back the way the page's JSON.parse reads it.
Json handed_files(const std::string& script) {
  const std::string_view prefix = "window.__STILLWANDER_STORED__ = JSON.parse(";
  const std::string_view suffix = ");";
  EXPECT_TRUE(script.starts_with(prefix) && script.ends_with(suffix)) << script;
  // The argument of JSON.parse is a string literal whose text is itself JSON. The first parse
  // yields that text, the second the object keyed by file name.
  const Json literal = Json::parse(script.substr(prefix.size(), script.size() - prefix.size() - suffix.size()));
  return Json::parse(literal.get<std::string>());
}

TEST(StoredFilesScriptTest, HandsOverReadableFilesAndLeavesOutWhatThePageMustReadItself) {
  ScratchFolder folder;
  write_text(folder / "settings.json", R"({"preferences.settings": {"focusDuration": 600}})");
  write_text(folder / "damaged.json", R"({"preferences.settings": )");
  write_text(folder / "list.json", "[1, 2]");
  write_text(folder / "large.json", R"({"text": ")" + std::string(200, 'x') + R"("})");
  constexpr std::array<std::string_view, 5> names{"settings.json", "missing.json", "damaged.json", "list.json",
                                                  "large.json"};

  // With a limit of 100 bytes, settings.json (48 bytes) is handed over and large.json (212 bytes)
  // is not. A missing file still appears, as an empty object, while damaged JSON and a list at the
  // top level are left out.
  EXPECT_EQ(handed_files(stored_files_script(folder.path(), names, 100)),
            Json::parse(R"({"settings.json": {"preferences.settings": {"focusDuration": 600}}, "missing.json": {}})"));
}

TEST(StoredFilesScriptTest, StoredTextCannotEndTheLiteralOrBecomeCode) {
  ScratchFolder folder;
  // The label tries to close the string and the call, and adds a backslash, a closing script tag
  // and a line separator. It must come back unchanged.
  const Json members = {{"label", "\"); alert(1); (\"\\ </script> \u2028 ☕"}};
  write_text(folder / "settings.json", members.dump());
  constexpr std::array<std::string_view, 1> names{"settings.json"};

  const std::string script = stored_files_script(folder.path(), names);
  EXPECT_EQ(script.find('\n'), std::string::npos);
  EXPECT_EQ(handed_files(script), Json({{"settings.json", members}}));
}

}  // namespace
}  // namespace stillwander
