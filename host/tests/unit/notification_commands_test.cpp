/*
 * Sends notification commands through the dispatcher as JSON, the way a page would, with a fake in
 * place of the desktop's notification server. The fake keeps the callbacks it is handed, so a test
 * decides when the server answers and with what, and can look at the state in between. Replies
 * gather in one probe per test, which is why the loops clear it before each call. The last test
 * leaves the commands aside and follows a toast's action key through the event hub to a listening
 * window.
 */
#include "core/notifications/notification_commands.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::QueuedMainThread;
using testing::RecordingSink;
using testing::ReplyProbe;

// A server that takes every call and answers when the test says so.
class FakeNotifier final : public DesktopNotifier {
 public:
  // Only the latest callback is kept, so a test has to answer one toast before it sends another.
  void show(const NotifyCall& call, Shown shown) override {
    calls.push_back(call);
    pending_show = std::move(shown);
  }
  void server_answers(Answer answer) override { pending_answer = std::move(answer); }
  // Has no callback to hold back, so the command can answer before call() returns.
  void withdraw(std::uint32_t id) override { withdrawn.push_back(id); }

  std::vector<NotifyCall> calls;
  std::vector<std::uint32_t> withdrawn;
  Shown pending_show;
  Answer pending_answer;
};

class NotificationCommandsTest : public ::testing::Test {
 protected:
  NotificationCommandsTest() { register_notification_commands(dispatcher, notifier); }

  // Returns nothing: a reply given at once is already in `probe` afterwards, while one that waits
  // for the server arrives when the test runs the stored callback.
  void call(const std::string& command, const Json& args) {
    dispatcher.dispatch(Json{{"cmd", command}, {"args", args}}.dump(), {"main", true}, probe.reply());
  }

  FakeNotifier notifier;
  Dispatcher dispatcher{permissions};
  ReplyProbe probe;

 private:
  PermissionSet permissions = PermissionSet::compiled_in();
};

// A valid call that the rejection test copies and spoils one key at a time. The title carries &
// and < to show that it reaches the server unescaped.
const Json kTwoButtons = {{"title", "Tom & <Jerry>"},
                          {"body", "Time for a break"},
                          {"duration", "long"},
                          {"sound", "reminder"},
                          {"buttons", Json::array({Json::array({"Take Break", "take_break_action"}),
                                                   Json::array({"Snooze 5 min", "snooze_action"})})}};

TEST_F(NotificationCommandsTest, AnswersTheServersIdOnceTheServerHasTakenTheToast) {
  call("send_custom_notification", kTwoButtons);
  ASSERT_EQ(notifier.calls.size(), 1u);
  EXPECT_EQ(notifier.calls[0].summary, "Tom & <Jerry>");
  // Each [label, action] pair is turned round and flattened: the action comes first, prefixed with
  // "stillwander:", and its label follows.
  EXPECT_EQ(notifier.calls[0].actions, (std::vector<std::string>{"stillwander:take_break_action", "Take Break",
                                                                 "stillwander:snooze_action", "Snooze 5 min"}));
  EXPECT_EQ(notifier.calls[0].expire_timeout, kLongToastMs);
  EXPECT_TRUE(probe.results.empty()) << "answered before the server did";

  // The server's id becomes the command's answer, which the page can later pass to withdraw.
  notifier.pending_show(42u);
  ASSERT_EQ(probe.results.size(), 1u);
  EXPECT_EQ(probe.results[0], CommandResult(Json(42)));
}

TEST_F(NotificationCommandsTest, WithdrawsTheIdThePageNamesAndRefusesAnythingElse) {
  call("plugin:notification|withdraw", {{"id", 42}});
  EXPECT_EQ(notifier.withdrawn, std::vector<std::uint32_t>{42});
  ASSERT_EQ(probe.results.size(), 1u);
  EXPECT_EQ(probe.results[0], CommandResult(Json()));

  struct Case {
    Json id;
    std::string error;
  };
  // Null counts as missing, not as a wrong type. The ids are unsigned 32-bit numbers that end at
  // 4294967295, so 4294967296 is the first one too large.
  for (const auto& [id, error] : std::initializer_list<Case>{
           {nullptr, "Command plugin:notification|withdraw: argument `id` is missing"},
           {"42", "Command plugin:notification|withdraw: argument `id` must be an integer"},
           {-1, "Command plugin:notification|withdraw: argument `id` is out of range"},
           {4294967296, "Command plugin:notification|withdraw: argument `id` is out of range"},
       }) {
    probe.results.clear();
    call("plugin:notification|withdraw", {{"id", id}});
    ASSERT_EQ(probe.results.size(), 1u) << id;
    EXPECT_EQ(probe.results[0], CommandResult(std::unexpected(error)));
  }
  // Still only the 42 from the first call, so none of the refused ids reached the server.
  EXPECT_EQ(notifier.withdrawn.size(), 1u);
}

// The command reports failure only once the server's error arrives, with the fixed text in front
// and the server's own words unchanged behind it.
TEST_F(NotificationCommandsTest, PassesTheServersErrorOnWithTheFixedText) {
  call("send_custom_notification", kTwoButtons);
  notifier.pending_show(std::unexpected("The name org.freedesktop.Notifications was not provided"));
  ASSERT_EQ(probe.results.size(), 1u);
  EXPECT_EQ(probe.results[0],
            CommandResult(std::unexpected(
                "Failed to show notification: The name org.freedesktop.Notifications was not provided")));
}

TEST_F(NotificationCommandsTest, RejectsBadArgumentsAndShowsNothing) {
  struct Case {
    std::string drop_or_change;
    Json value;
    std::string error;
  };
  // Covers an argument set to null, one of the wrong type, a pair with its action left out, and a
  // string where the list belongs.
  for (const auto& [key, value, error] : std::initializer_list<Case>{
           {"buttons", nullptr, "Command send_custom_notification: argument `buttons` is missing"},
           {"title", 3, "Command send_custom_notification: argument `title` must be a string"},
           {"buttons", Json::array({Json::array({"Only a label"})}),
            "Command send_custom_notification: argument `buttons` must be a list of [label, action] pairs"},
           {"buttons", "Take Break",
            "Command send_custom_notification: argument `buttons` must be a list of [label, action] pairs"},
       }) {
    // A fresh copy for each case, so one case's bad value does not carry over into the next.
    Json args = kTwoButtons;
    args[key] = value;
    probe.results.clear();
    call("send_custom_notification", args);
    ASSERT_EQ(probe.results.size(), 1u) << key;
    EXPECT_EQ(probe.results[0], CommandResult(std::unexpected(error)));
  }
  EXPECT_TRUE(notifier.calls.empty());
}

TEST_F(NotificationCommandsTest, PermissionFollowsWhetherAServerAnswers) {
  struct Case {
    std::string command;
    bool answers;
    Json value;
  };
  // The same yes or no from the server takes two forms: is_permission_granted answers a boolean,
  // while the other two commands answer "granted" or "denied".
  for (const auto& [command, answers, value] : std::initializer_list<Case>{
           {"plugin:notification|is_permission_granted", true, true},
           {"plugin:notification|is_permission_granted", false, false},
           {"plugin:notification|request_permission", true, "granted"},
           {"plugin:notification|request_permission", false, "denied"},
           {"plugin:notification|permission_state", true, "granted"},
           {"plugin:notification|permission_state", false, "denied"},
       }) {
    probe.results.clear();
    call(command, Json::object());
    // An empty std::function throws when called, so the test stops here if the command never asked
    // the server.
    ASSERT_TRUE(notifier.pending_answer) << command;
    // Empties the slot before running the callback. Otherwise the check above could pass in the
    // next round on a callback left over from this one.
    std::exchange(notifier.pending_answer, nullptr)(answers);
    ASSERT_EQ(probe.results.size(), 1u) << command;
    EXPECT_EQ(probe.results[0], CommandResult(value)) << command << " " << answers;
  }
}

TEST(DeliverToastAction, EmitsEveryKeyButAnEmptyOne) {
  QueuedMainThread main_thread;
  EventHub events(main_thread);
  auto view = std::make_shared<RecordingSink>();
  // The window has to be attached and listening before the keys are delivered, or there is nobody
  // to receive them.
  events.attach("main", view);
  events.listen("main", "notification-action");

  for (const std::string key : {"take_break_action", "default", "", "snooze_action"}) deliver_toast_action(events, key);
  // The hub hands events over on the main thread, so the queue is run before the sink is looked
  // at.
  main_thread.run_pending();

  // Three of the four keys arrive, in the order they were sent. "default" is passed on like a
  // button's key, and only the empty one is dropped.
  EXPECT_EQ(view->events, (std::vector<RecordingSink::Event>{{"notification-action", "take_break_action"},
                                                             {"notification-action", "default"},
                                                             {"notification-action", "snooze_action"}}));
}

}  // namespace
}  // namespace stillwander
