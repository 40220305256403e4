/*
 * Drives the three autostart commands through a real dispatcher and service, with only the
 * system's store of sign-in entries replaced by a map in memory. A call goes from the dispatcher
 * to the service and on to the store, so the tests can look at both the answer and the map. They
 * can also plant an entry state or a failure text in the store before calling. The fixture builds
 * store, service, permissions, dispatcher and caller in that order, because later ones are
 * constructed from earlier ones.
 */
#include "core/autostart/autostart_commands.hpp"

#include <gtest/gtest.h>

#include <map>

#include "test_support.hpp"

namespace stillwander {
namespace {

// The system's sign-in entries, in memory; a failure set by the test is what every call answers.
class MemoryLoginEntries final : public LoginEntryStore {
 public:
  std::expected<void, std::string> write(const LaunchEntry& entry) override {
    if (!failure.empty()) return std::unexpected(failure);
    // Writing replaces an existing entry along with its state, so enabling an entry that was
    // registered but not approved leaves it approved.
    entries.insert_or_assign(entry.name, Stored{entry, {.registered = true, .approved = true}});
    return {};
  }
  std::expected<void, std::string> remove(const std::string& name) override {
    if (!failure.empty()) return std::unexpected(failure);
    // Removing a name that is not stored is an error here, unlike reading one; the failure test
    // below expects this text in the rejection.
    if (!entries.erase(name)) return std::unexpected("no entry " + name);
    return {};
  }
  std::expected<LoginEntryState, std::string> read(const std::string& name) const override {
    if (!failure.empty()) return std::unexpected(failure);
    const auto found = entries.find(name);
    // A missing entry is a normal answer, not an error: is_enabled must resolve to false before
    // anything was written.
    return found == entries.end() ? LoginEntryState{.registered = false} : found->second.state;
  }

  struct Stored {
    LaunchEntry entry;
    LoginEntryState state;
  };
  std::map<std::string, Stored> entries;
  // Empty means the calls work; the tests set it directly.
  std::string failure;
};

class AutostartCommandsTest : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so the dispatcher and service already exist
  // when the commands are bound to them.
  AutostartCommandsTest() { register_autostart_commands(dispatcher, service); }

  Json is_enabled() { return commands.value_of("plugin:autostart|is_enabled", Json::object()); }

  MemoryLoginEntries system;
  AutostartService service{system, login_launch_entry("/opt/Stillwander/stillwander")};
  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
  testing::CommandCaller commands{dispatcher};
};

TEST_F(AutostartCommandsTest, EnableWritesTheEntryAndDisableRemovesIt) {
  EXPECT_EQ(is_enabled(), Json(false));

  EXPECT_EQ(commands.value_of("plugin:autostart|enable", Json::object()), Json());
  ASSERT_TRUE(system.entries.contains("Stillwander"));
  // This reference points into the map and ends with the disable call below, so it is read before
  // that.
  const LaunchEntry& written = system.entries.at("Stillwander").entry;
  EXPECT_EQ(written.executable, "/opt/Stillwander/stillwander");
  EXPECT_EQ(written.args, (std::vector<std::string>{"--flag1", "--flag2"}));
  EXPECT_EQ(is_enabled(), Json(true));

  EXPECT_EQ(commands.value_of("plugin:autostart|disable", Json::object()), Json());
  EXPECT_TRUE(system.entries.empty());
  EXPECT_EQ(is_enabled(), Json(false));
}

TEST_F(AutostartCommandsTest, AnEntryIsEnabledOnlyWhenRegisteredAndApproved) {
  const struct {
    LoginEntryState state;
    bool enabled;
  } cases[] = {
      {{.registered = true, .approved = true}, true},
      {{.registered = true, .approved = false}, false},
      {{.registered = false, .approved = true}, false},
  };
  for (const auto& c : cases) {
    // The launch entry stays empty because the answer must follow from the two state flags alone.
    system.entries.insert_or_assign("Stillwander", MemoryLoginEntries::Stored{{}, c.state});
    // On a mismatch the flags print as digits, for example 10 for registered but not approved.
    EXPECT_EQ(is_enabled(), Json(c.enabled)) << c.state.registered << c.state.approved;
  }
  // Enabling an entry the user switched off switches it on again.
  commands.value_of("plugin:autostart|enable", Json::object());
  EXPECT_EQ(is_enabled(), Json(true));
}

TEST_F(AutostartCommandsTest, ASystemFailureRejectsTheCallWithItsText) {
  // No failure is set yet, so the text comes from the store's own refusal to remove an entry from
  // an empty map.
  EXPECT_EQ(commands.error_of("plugin:autostart|disable", Json::object()),
            "Command plugin:autostart|disable: no entry Stillwander");

  system.failure = "could not open /home/ann/.config/autostart/Stillwander.desktop: Permission denied";
  // Even is_enabled must reject here, so that an unreadable store is not reported as a plain
  // false.
  for (const char* command : {"plugin:autostart|enable", "plugin:autostart|disable", "plugin:autostart|is_enabled"})
    EXPECT_EQ(commands.error_of(command, Json::object()), "Command " + std::string(command) + ": " + system.failure);
}

}  // namespace
}  // namespace stillwander
