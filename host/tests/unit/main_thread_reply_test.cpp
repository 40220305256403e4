/*
 * Tests a reply that may be settled or dropped on another thread while its sink runs on the main
 * thread. Work from a worker waits in a queue until the test runs it, which lets the test look at
 * the state before and after delivery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/bridge/reply.hpp"
#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::QueuedMainThread;

// Stands for what an answer holds (WebKit objects): notes the thread it is let go on.
struct ThreadBound {
  explicit ThreadBound(std::thread::id* released_on) : released_on(released_on) {}
  ~ThreadBound() { *released_on = std::this_thread::get_id(); }
  std::thread::id* released_on;
};

TEST(MainThreadReplyTest, ASettlementFromAnotherThreadReachesTheSinkOnTheMainThreadOnly) {
  QueuedMainThread main_thread;
  std::vector<CommandResult> results;
  std::thread::id settled_on, released_on;
  auto bound = std::make_shared<ThreadBound>(&released_on);
  Reply reply = main_thread_reply(main_thread, [&, bound](CommandResult result) {
    settled_on = std::this_thread::get_id();
    results.push_back(std::move(result));
  });
  // Gives up the test's own reference, so the sink's copy is the last one and its release sets
  // released_on.
  bound.reset();

  // Joining first makes sure the worker has settled and ended, so the empty results below mean the
  // outcome is queued, not late.
  std::thread([reply = std::move(reply)]() mutable { reply.resolve(Json{{"done", true}}); }).join();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(released_on, std::thread::id());  // still held, by the posted work

  EXPECT_EQ(main_thread.run_pending(), 1u);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.front(), (Json{{"done", true}}));
  EXPECT_EQ(settled_on, std::this_thread::get_id());
  // The sink's captures must go on the main thread as well, not just its call.
  EXPECT_EQ(released_on, std::this_thread::get_id());
}

TEST(MainThreadReplyTest, OnTheMainThreadItSettlesAtOnceAndADroppedReplyStillRejects) {
  QueuedMainThread main_thread;
  std::vector<CommandResult> results;
  const auto record = [&results](CommandResult result) { results.push_back(std::move(result)); };
  // The temporary reply dies right after being settled. One result here, and one piece of queued
  // work further down, show that its end does not reject a second time.
  main_thread_reply(main_thread, record).reject("refused");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.front(), std::unexpected(std::string("refused")));

  // Dropped unsettled on a worker, whose end destroys it there.
  std::thread([reply = main_thread_reply(main_thread, record)] {}).join();
  EXPECT_EQ(results.size(), 1u);
  // The rejection of a dropped reply takes the same queue as an ordinary settlement.
  EXPECT_EQ(main_thread.run_pending(), 1u);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results.back(), std::unexpected(std::string(Reply::kDropped)));
}

}  // namespace
}  // namespace stillwander
