/*
 * Runs the quiet-state command and the quiet event through a real tracker, hub and dispatcher,
 * with recording sinks in place of two pages. Reports go into the tracker, which emits its changes
 * through the hub, while the state is also asked for by command. Both ways are checked on one
 * sequence of reports.
 */
#include "core/presence/quiet_commands.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::RecordingSink;
using Events = std::vector<RecordingSink::Event>;

class QuietCommandsTest : public ::testing::Test {
 protected:
  // Both windows are attached but just main listens, so anything recorded by deaf_page would be an
  // event delivered without a subscription.
  QuietCommandsTest() {
    hub.attach("main", page);
    hub.attach("other", deaf_page);
    hub.listen("main", "quiet");
    register_quiet_commands(dispatcher, tracker);
  }

  Json quiet_state() { return commands.value_of("plugin:presence|quiet_state", Json::object()); }

  std::shared_ptr<RecordingSink> page = std::make_shared<RecordingSink>();
  std::shared_ptr<RecordingSink> deaf_page = std::make_shared<RecordingSink>();
  // The order of the fields from here on matters, as they are built in it: the hub uses the main
  // thread, the tracker's callback the hub, and the dispatcher the permissions.
  testing::QueuedMainThread main_thread;
  EventHub hub{main_thread};
  QuietTracker tracker{emit_quiet_to(hub)};
  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
  testing::CommandCaller commands{dispatcher};
};

TEST_F(QuietCommandsTest, AnswersTheStateNowAndTellsEachChangeToTheWindowsThatListen) {
  EXPECT_EQ(quiet_state(), Json::parse(R"({"quiet": false, "reason": null})"));
  tracker.report(QuietSource::kFullscreen, true);
  EXPECT_EQ(quiet_state(), Json::parse(R"({"quiet": true, "reason": "fullscreen"})"));
  tracker.report(QuietSource::kNotificationServer, true);
  EXPECT_EQ(quiet_state(), Json::parse(R"({"quiet": true, "reason": "do-not-disturb"})"));
  tracker.report(QuietSource::kNotificationServer, false);
  tracker.report(QuietSource::kFullscreen, false);
  EXPECT_EQ(quiet_state(), Json::parse(R"({"quiet": false, "reason": null})"));

  // The third event comes from do-not-disturb ending while full screen is still on. The last keeps
  // the reason of the quiet that ended, whereas the state asked for at that point has a null
  // reason.
  EXPECT_EQ(page->events, (Events{
                              {"quiet", {{"quiet", true}, {"reason", "fullscreen"}}},
                              {"quiet", {{"quiet", true}, {"reason", "do-not-disturb"}}},
                              {"quiet", {{"quiet", true}, {"reason", "fullscreen"}}},
                              {"quiet", {{"quiet", false}, {"reason", "fullscreen"}}},
                          }));
  EXPECT_TRUE(deaf_page->events.empty());
}

}  // namespace
}  // namespace stillwander
