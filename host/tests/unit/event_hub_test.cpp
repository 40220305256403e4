/*
 * Tests the event hub directly: windows attach a view under a label, listen by event name, and
 * receive what is emitted to everyone or to one label. Events emitted on the test's thread are in
 * the sinks as soon as the call returns. Events from another thread wait in the queued main thread
 * until run_pending. The last tests cover the ends of lifetimes: a view that is gone, a page
 * replaced by a new one, and a hub destroyed with an event still queued.
 */
#include "core/bridge/event_hub.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::RecordingSink;
using Events = std::vector<RecordingSink::Event>;

class EventHubTest : public ::testing::Test {
 protected:
  EventHubTest() {
    hub.attach("main", main_view);
    hub.attach("second", second_view);
  }
  std::shared_ptr<RecordingSink> main_view = std::make_shared<RecordingSink>();
  std::shared_ptr<RecordingSink> second_view = std::make_shared<RecordingSink>();
  testing::QueuedMainThread main_thread;
  // Constructed from the queue above it, and therefore declared after it and destroyed first.
  EventHub hub{main_thread};
};

TEST_F(EventHubTest, EmitReachesEveryListeningWindowAndNoOther) {
  hub.listen("main", "store://change");
  hub.listen("main", "single-instance");
  hub.listen("second", "store://change");

  hub.emit("store://change", Json{{"key", "k"}});
  hub.emit("single-instance", Json{{"args", Json::array()}});
  // Nobody listens to this event, so it must appear in neither record.
  hub.emit("notification-action", "take_break_action");

  EXPECT_EQ(main_view->events,
            (Events{{"store://change", Json{{"key", "k"}}}, {"single-instance", Json{{"args", Json::array()}}}}));
  EXPECT_EQ(second_view->events, (Events{{"store://change", Json{{"key", "k"}}}}));
}

TEST_F(EventHubTest, UnlistenStopsDeliveryToThatWindowOnly) {
  hub.listen("main", "tick");
  hub.listen("second", "tick");
  hub.listen("main", "tick");  // a second registration is the same registration
  // One unlisten undoes both registrations above, because they are not counted. The two calls
  // after it name an event and a window without a registration and must do nothing.
  hub.unlisten("main", "tick");
  hub.unlisten("main", "never-listened");
  hub.unlisten("nobody", "tick");

  hub.emit("tick", 1);
  EXPECT_FALSE(hub.has_listener("main", "tick"));
  EXPECT_TRUE(main_view->events.empty());
  EXPECT_EQ(second_view->events, (Events{{"tick", 1}}));
}

TEST_F(EventHubTest, EmitToReachesOnlyTheTargetAndOnlyIfItListens) {
  hub.listen("main", "window://close-requested");
  hub.listen("second", "window://close-requested");

  hub.emit_to("second", "window://close-requested", Json{{"label", "second"}});
  // The window exists but does not listen to this event, and the next call names a window that
  // does not exist; both are dropped silently.
  hub.emit_to("main", "other-event", 1);
  hub.emit_to("missing", "window://close-requested", 1);

  EXPECT_TRUE(main_view->events.empty());
  EXPECT_EQ(second_view->events, (Events{{"window://close-requested", Json{{"label", "second"}}}}));
}

TEST_F(EventHubTest, AGoneViewIsSkippedAndTheOthersStillHear) {
  hub.listen("main", "tick");
  hub.listen("second", "tick");
  // Releases the fixture's pointer to the view while its label and registration remain in the hub.
  // The hub must pass over it without disturbing delivery to the second window.
  main_view.reset();
  hub.emit("tick", 2);
  hub.emit_to("main", "tick", 3);
  EXPECT_EQ(second_view->events, (Events{{"tick", 2}}));
}

TEST_F(EventHubTest, ANewPageStartsWithoutListenersAndDetachForgetsTheWindow) {
  hub.listen("main", "window://close-requested");
  hub.listen("second", "tick");
  const auto reloaded = std::make_shared<RecordingSink>();
  // Attaching again under the same label drops the old page's registrations, since the new page
  // has not asked for anything yet. The emit below must therefore reach neither the old view nor
  // the new one.
  hub.attach("main", reloaded);
  hub.detach("second");

  EXPECT_FALSE(hub.has_listener("main", "window://close-requested"));
  EXPECT_FALSE(hub.has_listener("second", "tick"));
  hub.emit("window://close-requested", Json{{"label", "main"}});
  hub.emit("tick", 1);
  EXPECT_TRUE(reloaded->events.empty());
  EXPECT_TRUE(main_view->events.empty());
  EXPECT_TRUE(second_view->events.empty());
}

// A service's worker thread emits: nothing is delivered on that thread; the main thread delivers
// in the order emitted on its next turn.
TEST_F(EventHubTest, EventsFromAnotherThreadAreDeliveredOnTheMainThread) {
  hub.listen("main", "download://progress");
  hub.listen("second", "download://progress");
  std::thread worker([this] {
    hub.emit("download://progress", 1);
    hub.emit_to("second", "download://progress", 2);
  });
  // Joining first makes sure both emits are finished, so the empty sinks below mean that delivery
  // is waiting and not that the thread is late.
  worker.join();
  EXPECT_TRUE(main_view->events.empty());
  EXPECT_TRUE(second_view->events.empty());

  // Each emit queues one task, however many windows it reaches: the first serves both windows and
  // the second just its target, so the second window gets 1 and then 2.
  EXPECT_EQ(main_thread.run_pending(), 2u);
  EXPECT_EQ(main_view->events, (Events{{"download://progress", 1}}));
  EXPECT_EQ(second_view->events, (Events{{"download://progress", 1}, {"download://progress", 2}}));
}

TEST(EventHubLifetimeTest, AnEventPostedForAHubThatIsGoneIsDropped) {
  testing::QueuedMainThread main_thread;
  const auto view = std::make_shared<RecordingSink>();
  // The optional lets the test end the hub's life while the queue and the view live on.
  std::optional<EventHub> hub(std::in_place, main_thread);
  hub->attach("main", view);
  hub->listen("main", "tick");
  std::thread([&hub] { hub->emit("tick", 1); }).join();
  hub.reset();
  // The task still runs and is counted, but it must notice that its hub is gone and deliver
  // nothing.
  EXPECT_EQ(main_thread.run_pending(), 1u);
  EXPECT_TRUE(view->events.empty());
}

}  // namespace
}  // namespace stillwander
