// Replacing a file in place, the way an update replaces the running executable.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "../unit/store_test_support.hpp"
#include "platform/linux/executable_update.hpp"

namespace stillwander::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::file_text;
using testing::write_text;

// Going through string_view leaves out the literal's terminating null, which would otherwise end
// up in the file.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Directory order is unspecified, hence the sort. Hidden files are listed too, so a leftover
// temporary file shows whatever its name.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFileTest, TheNewContentsTakeThePlaceOfTheOldAsAnExecutableWithNothingLeftBeside) {
  ScratchFolder folder;
  // The old file gets mode 0600 so that the 0755 expected below cannot have been inherited from
  // it.
  write_text(folder / "stillwander", "old program");
  ::chmod((folder / "stillwander").c_str(), 0600);
  // The literal is split because E is a hex digit and would be read as part of the \x7f escape.
  ASSERT_TRUE(replace_file(folder / "stillwander", bytes("\x7f" "ELF new program")).has_value());
  EXPECT_EQ(file_text(folder / "stillwander"), "\x7f" "ELF new program");
  struct stat status{};
  ASSERT_EQ(::stat((folder / "stillwander").c_str(), &status), 0);
  // The mask drops the file type but keeps the set-id and sticky bits, so those must be clear as
  // well.
  EXPECT_EQ(status.st_mode & 07777, 0755u);
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"stillwander"});
}

TEST(ReplaceFileTest, AFailedRenameLeavesTheTargetAndNoTemporaryFile) {
  ScratchFolder folder;
  // A folder in the target's place cannot be renamed over by a file.
  fs::create_directory(folder / "stillwander");
  // With a file inside, a target that was removed or emptied along the way would be noticed.
  write_text(folder / "stillwander" / "inside", "kept");
  const auto replaced = replace_file(folder / "stillwander", bytes("new"));
  ASSERT_FALSE(replaced.has_value());
  EXPECT_NE(replaced.error().find("cannot replace"), std::string::npos) << replaced.error();
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"stillwander"});
  EXPECT_EQ(file_text(folder / "stillwander" / "inside"), "kept");
}

TEST(ReplaceFileTest, AMissingFolderFailsNamingIt) {
  ScratchFolder folder;
  // The folder gone is never created, so there is nowhere to write, and the error must name that
  // folder.
  const auto replaced = replace_file(folder / "gone" / "stillwander", bytes("new"));
  ASSERT_FALSE(replaced.has_value());
  EXPECT_NE(replaced.error().find((folder / "gone").native()), std::string::npos) << replaced.error();
}

}  // namespace
}  // namespace stillwander::platform
