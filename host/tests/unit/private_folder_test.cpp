#include "core/files/private_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/files/durable_file.hpp"
#include "store_test_support.hpp"

namespace stillwander {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

mode_t mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(PrivateFolderTest, MakesEveryMissingLevelForTheUserAlone) {
  ScratchFolder scratch;
  ASSERT_TRUE(fs::create_directory(scratch / "shared"));
  fs::permissions(scratch / "shared", fs::perms(0755));

  ASSERT_TRUE(create_private_folder(scratch / "shared/.local/share/com.stillwander.app/"));
  EXPECT_EQ(mode_of(scratch / "shared"), 0755u);  // there before: left as it was
  EXPECT_EQ(mode_of(scratch / "shared/.local"), 0700u);
  EXPECT_EQ(mode_of(scratch / "shared/.local/share"), 0700u);
  EXPECT_EQ(mode_of(scratch / "shared/.local/share/com.stillwander.app"), 0700u);
  // Again: nothing to do, no failure.
  EXPECT_TRUE(create_private_folder(scratch / "shared/.local/share/com.stillwander.app"));
}

TEST(PrivateFolderTest, AFileInTheWayFailsNamingIt) {
  ScratchFolder scratch;
  testing::write_text(scratch / "settings", "{}");
  const auto created = create_private_folder(scratch / "settings/inner");
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(), "could not create the folder " + (scratch / "settings").string() + ": Not a directory");
}

// The store folder is made by the first save.
TEST(PrivateFolderTest, TheFirstSaveMakesTheStoreFolderPrivate) {
  ScratchFolder scratch;
  const fs::path folder = scratch / "config/com.stillwander.app";
  ASSERT_TRUE(replace_file_durably(folder / "settings.json", "{}"));
  EXPECT_EQ(mode_of(scratch / "config"), 0700u);
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(folder / "settings.json"), 0600u);
}

}  // namespace
}  // namespace stillwander
