#include "core/files/private_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/files/durable_file.hpp"
#include "core/files/owner_only_file.hpp"
#include "store_test_support.hpp"

namespace stillwander {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, so the
// result compares directly with a mode such as 0700.
mode_t mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(PrivateFolderTest, MakesEveryMissingLevelForTheUserAlone) {
  ScratchFolder scratch;
  ASSERT_TRUE(fs::create_directory(scratch / "shared"));
  // Set explicitly, because the mode create_directory() gives depends on the umask.
  fs::permissions(scratch / "shared", fs::perms(0755));

  // The trailing slash gives the path an empty last component, which must not count as one more
  // level to make.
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
  // The error names the level that blocks the way, not the deeper folder that was asked for.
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

// SQLite gives its -wal and -shm files the mode of the database file, so the history's is made
// this way before SQLite opens it.
TEST(OwnerOnlyFileTest, MakesANewFileAndASharedOneTheOwnersAloneKeepingWhatItHolds) {
  ScratchFolder scratch;
  testing::write_text(scratch / "shared", "kept");
  fs::permissions(scratch / "shared", fs::perms(0644));
  // A umask that takes the owner's own write permission away from every new file.
  const mode_t umask_before = ::umask(0277);
  const auto made_new = make_owner_only_file(scratch / "new");
  const auto made_shared = make_owner_only_file(scratch / "shared");
  ::umask(umask_before);

  ASSERT_TRUE(made_new && made_shared);
  EXPECT_EQ(mode_of(scratch / "new"), 0600u);
  EXPECT_EQ(testing::file_text(scratch / "new"), "");
  EXPECT_EQ(mode_of(scratch / "shared"), 0600u);
  EXPECT_EQ(testing::file_text(scratch / "shared"), "kept");
  EXPECT_EQ(make_owner_only_file(scratch / "missing/file"),
            std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory)));
}

// The history's place may hold a link to another program's file, whose mode is not ours to change.
TEST(OwnerOnlyFileTest, RefusesALinkAndLeavesWhatItPointsToAsItIs) {
  ScratchFolder scratch;
  testing::write_text(scratch / "theirs", "kept");
  fs::permissions(scratch / "theirs", fs::perms(0644));
  fs::create_symlink(scratch / "theirs", scratch / "link");
  fs::create_symlink(scratch / "nowhere", scratch / "dangling");

  for (const char* link : {"link", "dangling"}) {
    EXPECT_EQ(make_owner_only_file(scratch / link),
              std::unexpected(std::make_error_code(std::errc::too_many_symbolic_link_levels)))
        << link;
  }
  EXPECT_EQ(mode_of(scratch / "theirs"), 0644u);
  EXPECT_EQ(testing::file_text(scratch / "theirs"), "kept");
  EXPECT_FALSE(fs::exists(scratch / "nowhere"));
}

}  // namespace
}  // namespace stillwander
