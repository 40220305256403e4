/*
 * Tests the four event commands from message text to delivery: a call passes the dispatcher,
 * reaches the hub and ends in the recording sinks of two windows. Calls come from the main window,
 * while the helper window is there to show who else hears an event. The tests also listen directly
 * on the hub where the listen command is not the subject. Delivery needs no turn of the queued
 * main thread, because the calls are made on the test's own thread.
 */
#include "core/bridge/event_commands.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::RecordingSink;
using testing::ReplyProbe;
using Events = std::vector<RecordingSink::Event>;

class EventCommandsTest : public ::testing::Test {
 protected:
  // Both windows are attached before a test listens, and the sinks stay in the fixture so that
  // their recorded events can be read afterwards.
  EventCommandsTest() {
    register_event_commands(dispatcher, hub);
    hub.attach("main", main_view);
    hub.attach("helper", helper_view);
  }

  CommandResult call(const Json& message) {
    ReplyProbe probe;
    // The message is sent as text, as a page would send it. Label and view both name the main
    // window as the caller.
    dispatcher.dispatch(message.dump(), {"main", true}, probe.reply(), main_view);
    EXPECT_EQ(probe.results.size(), 1u);
    return probe.results.empty() ? std::unexpected("no answer") : probe.results.front();
  }

  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
  // Declared before the hub because the hub is constructed with it; members are destroyed in
  // reverse, so it also outlives the hub.
  testing::QueuedMainThread main_thread;
  EventHub hub{main_thread};
  std::shared_ptr<RecordingSink> main_view = std::make_shared<RecordingSink>();
  std::shared_ptr<RecordingSink> helper_view = std::make_shared<RecordingSink>();
};

TEST_F(EventCommandsTest, ListenAndUnlistenRegisterTheCallingWindow) {
  EXPECT_EQ(call({{"cmd", "plugin:event|listen"}, {"args", {{"event", "window://close-requested"}}}}), Json());
  // The command carries no window argument, so the registration must come from the caller; the
  // helper window has to stay without one.
  EXPECT_TRUE(hub.has_listener("main", "window://close-requested"));
  EXPECT_FALSE(hub.has_listener("helper", "window://close-requested"));

  EXPECT_EQ(call({{"cmd", "plugin:event|unlisten"}, {"args", {{"event", "window://close-requested"}}}}), Json());
  EXPECT_FALSE(hub.has_listener("main", "window://close-requested"));
}

TEST_F(EventCommandsTest, EmitGoesToEveryListenerWithItsPayload) {
  hub.listen("main", "status");
  hub.listen("helper", "status");
  EXPECT_EQ(call({{"cmd", "plugin:event|emit"}, {"args", {{"event", "status"}, {"payload", {{"timeLeft", 90}}}}}}),
            Json());
  // Without a payload the event still goes out, carrying null.
  EXPECT_EQ(call({{"cmd", "plugin:event|emit"}, {"args", {{"event", "status"}}}}), Json());
  // The sender listens too and receives its own events, in the same order as the helper.
  const Events expected{{"status", Json{{"timeLeft", 90}}}, {"status", Json()}};
  EXPECT_EQ(main_view->events, expected);
  EXPECT_EQ(helper_view->events, expected);
}

TEST_F(EventCommandsTest, EmitToGoesToTheTargetWindowOnly) {
  hub.listen("main", "status");
  hub.listen("helper", "status");
  EXPECT_EQ(call({{"cmd", "plugin:event|emit_to"},
                  {"args", {{"target", "helper"}, {"event", "status"}, {"payload", "hello"}}}}),
            Json());
  // The main window listens to the same event, so its empty record is due to the target and not to
  // a missing registration.
  EXPECT_TRUE(main_view->events.empty());
  EXPECT_EQ(helper_view->events, (Events{{"status", "hello"}}));
}

TEST_F(EventCommandsTest, BadArgumentsNameCommandAndKey) {
  // An event name must be present, a string and well formed: the empty name and one with a blank
  // are both refused. The last row has a good event name, so the missing target is what gets
  // reported.
  const struct {
    Json message;
    const char* expected;
  } cases[] = {
      {{{"cmd", "plugin:event|listen"}, {"args", Json::object()}},
       "Command plugin:event|listen: argument `event` is missing"},
      {{{"cmd", "plugin:event|unlisten"}, {"args", {{"event", 3}}}},
       "Command plugin:event|unlisten: argument `event` must be a string"},
      {{{"cmd", "plugin:event|emit"}, {"args", {{"event", ""}}}},
       "Command plugin:event|emit: argument `event` is not a valid event name"},
      {{{"cmd", "plugin:event|emit"}, {"args", {{"event", "two words"}}}},
       "Command plugin:event|emit: argument `event` is not a valid event name"},
      {{{"cmd", "plugin:event|emit_to"}, {"args", {{"event", "status"}}}},
       "Command plugin:event|emit_to: argument `target` is missing"},
  };
  for (const auto& c : cases) {
    const auto result = call(c.message);
    // Stops before error() is read from a call that succeeded.
    ASSERT_FALSE(result.has_value()) << c.message;
    EXPECT_EQ(result.error(), c.expected);
  }
}

}  // namespace
}  // namespace stillwander
