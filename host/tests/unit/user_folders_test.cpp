/*
 * Tests how the XDG variables and the home folder decide where configuration, data, cache, runtime
 * and autostart files go. The variables come from a map through a lookup function, so the real
 * environment plays no part.
 */
#include "core/folders/user_folders.hpp"

#include <gtest/gtest.h>

#include <map>

namespace stillwander {
namespace {

UserFolders resolve(const std::map<std::string, std::string, std::less<>>& variables) {
  // An unset variable gives nullopt, whereas one set to an empty text gives that text, so both
  // situations can be tested. The map's transparent comparison lets it be searched by string_view.
  const auto lookup = [&variables](std::string_view name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional(found->second);
  };
  return resolve_user_folders(lookup, "/home/ada");
}

TEST(UserFoldersTest, DefaultsUnderTheHomeFolderWhenNothingIsSet) {
  const UserFolders folders = resolve({});
  EXPECT_EQ(folders.config, "/home/ada/.config");
  EXPECT_EQ(folders.data, "/home/ada/.local/share");
  EXPECT_EQ(folders.cache, "/home/ada/.cache");
  EXPECT_EQ(folders.runtime, "/home/ada/.cache/runtime");
  EXPECT_EQ(folders.autostart, "/home/ada/.config/autostart");
}

TEST(UserFoldersTest, AbsoluteVariablesWinAndTheOthersCountAsUnset) {
  const UserFolders folders = resolve({{"XDG_CONFIG_HOME", "/srv/conf"},
                                       {"XDG_DATA_HOME", "relative/data"},
                                       {"XDG_CACHE_HOME", "/var/cache/ada"},
                                       {"XDG_RUNTIME_DIR", ""}});
  // Autostart follows the configuration folder, here /srv/conf, while the relative data path falls
  // back to the default under the home folder.
  EXPECT_EQ(folders.config, "/srv/conf");
  EXPECT_EQ(folders.autostart, "/srv/conf/autostart");
  EXPECT_EQ(folders.data, "/home/ada/.local/share");
  EXPECT_EQ(folders.cache, "/var/cache/ada");
  // The stand-in runtime folder follows the cache folder.
  EXPECT_EQ(folders.runtime, "/var/cache/ada/runtime");

  EXPECT_EQ(resolve({{"XDG_RUNTIME_DIR", "/run/user/1000"}}).runtime, "/run/user/1000");
}

TEST(UserFoldersTest, OurFolderIsNamedByTheIdentifier) {
  EXPECT_EQ(own_folder("/home/ada/.config"), "/home/ada/.config/com.stillwander.app");
}

}  // namespace
}  // namespace stillwander
