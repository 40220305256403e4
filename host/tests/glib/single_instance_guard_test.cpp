// The single-instance guard's folder, on the real file system: what an earlier run, or someone
// else, left where the guard keeps its lock and socket.

#include "platform/linux/single_instance/single_instance_guard.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../unit/store_test_support.hpp"
#include "second_start.hpp"

namespace stillwander::platform {
namespace {

namespace fs = std::filesystem;
using testing::write_text;

constexpr const char* kIdentifier = "com.example.guarded";

// Members are initialised in order, so each path builds on the ones above it. These are only
// paths: "run" and "elsewhere" do not exist until a test creates them.
struct GuardFolder {
  testing::ScratchFolder scratch;
  fs::path folder = scratch / "run";
  fs::path socket = folder / (std::string(kIdentifier) + "-siw");
  fs::path elsewhere = scratch / "elsewhere";
};

// Uses lstat, so a link is reported as itself and not as what it points to. If the path is
// missing, the failure is recorded and a zeroed status comes back, so the caller's checks still
// run.
struct stat status_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

std::string later_start() {
  const std::vector<std::string> args{"/usr/bin/stillwander", "--later"};
  return encode_handoff_data("/home/someone", args);
}

struct Leftover {
  const char* what;
  std::function<void(const GuardFolder&)> leave;
};
// Found by GoogleTest through argument-dependent lookup; it names the case in the output where the
// raw bytes of the struct would be printed otherwise.
void PrintTo(const Leftover& leftover, std::ostream* out) { *out << leftover.what; }

class GuardFolderTest : public ::testing::TestWithParam<Leftover> {};

TEST_P(GuardFolderTest, TheGuardIsClaimedInAFolderForTheUserAloneAndTakesHandoffs) {
  GuardFolder place;
  fs::create_directories(place.elsewhere);
  // A guard that cleared the socket's path by following a link would delete this file, which the
  // check further down would show.
  write_text(place.elsewhere / "keep", "kept");
  GetParam().leave(place);

  auto first = start_single_instance_guard(place.folder, kIdentifier, "");
  ASSERT_TRUE(first.has_value()) << first.error();
  auto* held = std::get_if<std::unique_ptr<InstanceGuard>>(&*first);
  ASSERT_NE(held, nullptr) << std::get<Unguarded>(*first).reason;
  InstanceGuard* guard = held->get();
  std::vector<Handoff> received;
  guard->serve([&received](const Handoff& handoff) { received.push_back(handoff); });

  // The mask drops the file type and keeps the permission, set-id and sticky bits, so a folder
  // left at 0755 has to come out as exactly 0700.
  EXPECT_EQ(status_of(place.folder).st_mode & 07777, 0700u);
  EXPECT_TRUE(S_ISSOCK(status_of(place.socket).st_mode));
  // What a link pointed to is not the guard's: it is still there, whole.
  EXPECT_EQ(testing::file_text(place.elsewhere / "keep"), "kept");

  // The second start waits on another thread while this one iterates the main context; called
  // directly here, it would leave nobody to take its hand-off.
  auto second = testing::start_again(place.folder, kIdentifier, later_start());
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_TRUE(std::holds_alternative<HandedOver>(*second));
  EXPECT_EQ(received, (std::vector<Handoff>{{{"/usr/bin/stillwander", "--later"}, "/home/someone"}}));
}

const Leftover kLeftovers[] = {
    {"nothing", [](const GuardFolder&) {}},
    {"the user's folder open to others",
     [](const GuardFolder& place) {
       fs::create_directory(place.folder);
       // Set explicitly because the mode of a newly created folder depends on the umask, which
       // might already have closed it to others.
       fs::permissions(place.folder, fs::perms(0755));
     }},
    {"a folder at the socket's path",
     [](const GuardFolder& place) {
       fs::create_directories(place.socket);
       // With a file inside, the folder cannot be removed by a plain unlink or rmdir.
       write_text(place.socket / "inside", "gone");
     }},
    {"a link to a folder at the socket's path",
     [](const GuardFolder& place) {
       fs::create_directories(place.folder);
       fs::create_directory_symlink(place.elsewhere, place.socket);
     }},
    {"a dangling link at the socket's path",
     [](const GuardFolder& place) {
       fs::create_directories(place.folder);
       // The target is never created, so a check that follows links finds nothing here although
       // the name is taken.
       fs::create_symlink(place.scratch / "nothing", place.socket);
     }},
};

// Test names may not hold spaces or punctuation, so "the user's folder open to others" becomes
// "the_user_s_folder_open_to_others". Names must also stay distinct after this replacement.
std::string test_name(const ::testing::TestParamInfo<Leftover>& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Leftovers, GuardFolderTest, ::testing::ValuesIn(kLeftovers), test_name);

// A folder the program may not make its own: the program runs without the guard and says why,
// and the folder stays as it was.
TEST(GuardFolderRefusalTest, AFolderThatIsALinkOrAnotherUsersIsLeftAsItIs) {
  const uid_t other_user = 65534;  // "nobody"
  struct Case {
    const char* what;
    std::function<bool(const GuardFolder&)> make;  // false: cannot be made here
    // The end of the expected message, after the folder's path and the fixed wording.
    std::string reason;
  };
  const std::vector<Case> cases{
      {"a link to a folder",
       [](const GuardFolder& place) {
         fs::create_directory_symlink(place.elsewhere, place.folder);
         return true;
       },
       "it is a link"},
      {"another user's folder",
       [other_user](const GuardFolder& place) {
         fs::create_directory(place.folder);
         return ::chown(place.folder.c_str(), other_user, other_user) == 0;  // only as root
       },
       "it belongs to another user"},
  };
  for (const auto& refused : cases) {
    GuardFolder place;
    fs::create_directories(place.elsewhere);
    // A known mode other than 0700, whatever the umask, so that a chmod that went through the link
    // would show below.
    fs::permissions(place.elsewhere, fs::perms(0755));
    if (!refused.make(place)) {
      std::printf("skipped (needs root): %s\n", refused.what);
      continue;
    }
    const struct stat before = status_of(place.folder);
    const auto started = start_single_instance_guard(place.folder, kIdentifier, "");
    // A refused folder is not an error: the start still yields a value, which holds Unguarded with
    // the reason.
    ASSERT_TRUE(started.has_value()) << refused.what << ": " << started.error();
    const auto* unguarded = std::get_if<Unguarded>(&*started);
    ASSERT_NE(unguarded, nullptr) << refused.what;
    EXPECT_EQ(unguarded->reason,
              place.folder.string() + " cannot be made a folder private to the user: " + refused.reason);
    const struct stat after = status_of(place.folder);
    // The whole mode is compared, file type included, so a link replaced by a real folder would
    // fail too.
    EXPECT_EQ(after.st_mode, before.st_mode) << refused.what;
    EXPECT_EQ(after.st_uid, before.st_uid) << refused.what;
    EXPECT_EQ(status_of(place.elsewhere).st_mode & 07777, 0755u) << refused.what;
    // A lock or socket created through the link would have landed here.
    EXPECT_TRUE(fs::is_empty(place.elsewhere)) << refused.what;
  }
}

}  // namespace
}  // namespace stillwander::platform
