/*
 * Checks the bookkeeping that decides whether a signal about a notification concerns one of ours.
 * An id counts as ours when the current owner of the server's name gave it to us, so the tests
 * feed in owner changes, answers with ids and closings in varying order and then ask is_ours(). An
 * id means nothing without its connection, since a new server may give out the same numbers again.
 */
#include "core/notifications/shown_notifications.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stillwander {
namespace {

TEST(ShownNotificationsTest, BelievesOnlyTheCurrentOwnerAboutItsOwnIds) {
  ShownNotifications shown;
  shown.owner_changed(":1.5");
  shown.shown(":1.5", 7);
  EXPECT_TRUE(shown.is_ours(":1.5", 7));
  EXPECT_FALSE(shown.is_ours(":1.5", 8)) << "an id it did not give us";
  EXPECT_FALSE(shown.is_ours(":1.9", 7)) << "another connection naming our id";
  EXPECT_FALSE(shown.is_ours("", 7));
}

TEST(ShownNotificationsTest, KeepsAnAnswerThatCameBeforeItsServersNameChangeWasSeen) {
  ShownNotifications shown;
  // The id is kept together with its sender, and starts to count once owner_changed() names that
  // same connection.
  shown.shown(":1.5", 1);
  EXPECT_FALSE(shown.is_ours(":1.5", 1)) << "no owner known yet";
  shown.owner_changed(":1.5");
  EXPECT_TRUE(shown.is_ours(":1.5", 1));
}

TEST(ShownNotificationsTest, ForgetsEveryIdWhenTheNameChangesHands) {
  struct Case {
    const char* name;
    std::vector<std::string> owners_after;  // the changes of owner after id 1 was shown by :1.5
  };
  for (const Case& test : {Case{"replaced", {":1.8"}}, Case{"vanished, then a new server", {"", ":1.8"}}}) {
    SCOPED_TRACE(test.name);
    ShownNotifications shown;
    shown.owner_changed(":1.5");
    shown.shown(":1.5", 1);
    for (const auto& owner : test.owners_after) shown.owner_changed(owner);
    // In both cases ":1.8" is the owner in force. Id 1 stays refused for it until it gives out
    // that number itself.
    const std::string& owner = test.owners_after.back();
    EXPECT_FALSE(shown.is_ours(owner, 1)) << "the new server numbers afresh";
    shown.shown(owner, 1);
    EXPECT_TRUE(shown.is_ours(owner, 1)) << "ids the new server gives are ours";
  }
}

TEST(ShownNotificationsTest, NeverTakesALateAnswerFromAServerThatLostTheName) {
  ShownNotifications shown;
  shown.owner_changed(":1.5");
  shown.owner_changed(":1.8");
  // Unlike an answer from a server whose ownership is not yet seen, this one comes from a
  // connection known to have lost the name, so the id must count neither for it nor for its
  // successor.
  shown.shown(":1.5", 3);
  EXPECT_FALSE(shown.is_ours(":1.5", 3));
  EXPECT_FALSE(shown.is_ours(":1.8", 3));
}

TEST(ShownNotificationsTest, ForgetsAnIdItsServerClosedButNotOneClosedByAnother) {
  ShownNotifications shown;
  shown.owner_changed(":1.5");
  shown.shown(":1.5", 1);
  shown.shown(":1.5", 2);
  shown.closed(":1.9", 1);
  EXPECT_TRUE(shown.is_ours(":1.5", 1)) << "a closing from another connection changes nothing";
  shown.closed(":1.5", 1);
  EXPECT_FALSE(shown.is_ours(":1.5", 1));
  EXPECT_TRUE(shown.is_ours(":1.5", 2));
}

TEST(ShownNotificationsTest, AWithdrawnIdNoLongerActsAndOnlyOursAreClosed) {
  ShownNotifications shown;
  shown.owner_changed(":1.5");
  shown.shown(":1.5", 1);
  shown.shown(":1.5", 2);
  // withdraw() answers the connection to close the notification on and forgets the id in the same
  // step, which is why a second call for it finds nothing.
  EXPECT_EQ(shown.withdraw(1), ":1.5") << "closed by the server that showed it";
  EXPECT_FALSE(shown.is_ours(":1.5", 1)) << "a press of the withdrawn one, signalled late";
  EXPECT_TRUE(shown.is_ours(":1.5", 2));
  EXPECT_EQ(shown.withdraw(1), std::nullopt) << "withdrawn twice";
  EXPECT_EQ(shown.withdraw(9), std::nullopt) << "another program's notification";
  shown.owner_changed(":1.8");
  EXPECT_EQ(shown.withdraw(2), std::nullopt) << "numbered by a server that is gone";
}

}  // namespace
}  // namespace stillwander
