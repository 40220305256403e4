// Putting an update in place of the program, on the real file system.

#include "platform/linux/updater/executable_update.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "../unit/store_test_support.hpp"
#include "second_start.hpp"

namespace stillwander::platform {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::ScratchFolder;
using testing::write_text;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A directory_iterator gives entries in no set order, so the names are sorted to compare with a
// fixed list. Hidden files are listed too, so a leftover temporary file would show up.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

// Members are initialised in the order declared: `program` needs `folder`, and `update` needs
// `program`, so keep that order. The two null arguments are the hooks that relaunch() runs in the
// last test; the tests that use this fixture only call install().
struct InstalledProgram {
  ScratchFolder folder;
  fs::path program = folder / "stillwander";
  ExecutableUpdate update{program, {}, nullptr, nullptr};
  InstalledProgram() {
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // the E of ELF is one. Mode 0750 is set explicitly, so the umask has no say in it.
    write_text(program,
               "\x7f"
               "ELF old program");
    ::chmod(program.c_str(), 0750);
  }
};

TEST(ExecutableUpdateTest, AnElfFileTakesThePlaceOfTheProgramWhichStaysRunnableWithNothingLeftBeside) {
  InstalledProgram installed;
  ASSERT_TRUE(installed.update
                  .install(bytes("\x7f"
                                 "ELF new program"))
                  .has_value());
  EXPECT_EQ(file_text(installed.program),
            "\x7f"
            "ELF new program");
  struct stat status {};
  ASSERT_EQ(::stat(installed.program.c_str(), &status), 0);
  // The mask 07777 drops the file type but keeps setuid, setgid and sticky along with the
  // permissions, so an extra bit gained by the replacement fails here too.
  EXPECT_EQ(status.st_mode & 07777, 0750u);
  EXPECT_EQ(names_in(installed.folder.path()), std::vector<std::string>{"stillwander"});
}

TEST(ExecutableUpdateTest, AnyOtherFileKindIsRefusedAndChangesNothing) {
  for (const std::string_view file : {"MZ\x90\x00 a Windows installer", "PK\x03\x04 an archive", "#!/bin/sh\n", ""}) {
    // Each file kind gets a fresh folder and program, so one case cannot affect the next.
    InstalledProgram installed;
    const auto result = installed.update.install(bytes(file));
    ASSERT_FALSE(result.has_value()) << file;
    EXPECT_EQ(result.error(), "invalid updater binary format");
    EXPECT_EQ(file_text(installed.program),
              "\x7f"
              "ELF old program");
    EXPECT_EQ(names_in(installed.folder.path()), std::vector<std::string>{"stillwander"});
  }
}

TEST(ExecutableUpdateTest, AProgramWhoseFolderIsGoneFailsNamingTheFolder) {
  ScratchFolder folder;
  ExecutableUpdate update(folder / "gone" / "stillwander", {}, nullptr, nullptr);
  const auto result =
      update.install(bytes("\x7f"
                           "ELF new program"));
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().find((folder / "gone").native()), std::string::npos) << result.error();
}

// The guard is let go before the new version starts, so that it becomes the first instance;
// when it cannot be started, this program runs on and takes the guard back, hand-offs included.
TEST(ExecutableUpdateTest, ANewVersionThatCannotBeStartedLeavesThisProgramHoldingItsGuard) {
  ScratchFolder folder;
  auto claimed = start_single_instance_guard(folder / "run", "com.example.updated", "");
  ASSERT_TRUE(claimed.has_value()) << claimed.error();
  // std::get throws if the claim ended in a hand-over instead of a guard. `claimed` goes on owning
  // the guard, so it must outlive this reference and the hooks that use it.
  InstanceGuard& guard = *std::get<std::unique_ptr<InstanceGuard>>(*claimed);
  std::vector<Handoff> received;
  guard.serve([&received](const Handoff& handoff) { received.push_back(handoff); });

  std::vector<std::string> hooks;
  ExecutableUpdate update(
      folder / "stillwander", {"--flag1"},
      [&] {
        hooks.push_back("let go");
        guard.release();
      },
      [&] {
        hooks.push_back("take back");
        // A failed ASSERT inside the lambda leaves only the lambda; the test itself runs on to the
        // checks below.
        ASSERT_TRUE(guard.reclaim().has_value());
      });
  const std::string failure = update.relaunch();  // there is no program file to start

  EXPECT_EQ(failure, "The update is installed, but the new version could not be started from " +
                         (folder / "stillwander").native() + ": No such file or directory");
  EXPECT_EQ(hooks, (std::vector<std::string>{"let go", "take back"}));
  const std::vector<std::string> args{"stillwander", "--again"};
  auto again = testing::start_again(folder / "run", "com.example.updated", encode_handoff_data("/", args));
  ASSERT_TRUE(again.has_value()) << again.error();
  // HandedOver means the second start found the guard held; had it not been taken back, this start
  // would have claimed it.
  EXPECT_TRUE(std::holds_alternative<HandedOver>(*again));
  // serve() was called only once, before the release, so this shows its callback still works after
  // reclaim(). Handoff lists the arguments before the folder, the reverse of encode_handoff_data.
  EXPECT_EQ(received, (std::vector<Handoff>{{args, "/"}}));
}

}  // namespace
}  // namespace stillwander::platform
