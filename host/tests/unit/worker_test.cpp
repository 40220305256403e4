#include "core/threading/worker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "test_log.hpp"

namespace stillwander {
namespace {

// Whether `future` is ready within a time no job here comes near on any machine: a worker that
// never runs a job fails the test at once instead of hanging it until CTest gives up.
bool ready_soon(std::future<void> future) {
  return future.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

TEST(WorkerTest, RunsJobsInOrderOnOneThreadThatIsNotTheCaller) {
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::promise<void> last;
  {
    Worker worker;
    for (int job = 0; job < 50; ++job)
      worker.enqueue([&, job] {
        order.push_back(job);
        threads.push_back(std::this_thread::get_id());
        if (job == 49) last.set_value();
      });
    ASSERT_TRUE(ready_soon(last.get_future())) << "the last job never ran";
  }
  ASSERT_EQ(order.size(), 50u);
  for (int job = 0; job < 50; ++job) EXPECT_EQ(order[job], job);
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  for (const auto& thread : threads) EXPECT_EQ(thread, threads.front());
}

TEST(WorkerTest, SurvivesAThrowingJobAndWaitsForTheRunningJobWhenGoingAway) {
  std::promise<void> started;
  std::promise<void> release;
  bool finished = false, after_throw_ran = false;
  std::optional<Worker> worker(std::in_place);
  std::promise<void> after_throw;
  const testing::LogCapture log;
  worker->enqueue([] { throw std::runtime_error("a job that fails"); });
  worker->enqueue([] { throw 42; });
  worker->enqueue([&] {
    after_throw_ran = true;
    after_throw.set_value();
  });
  after_throw.get_future().wait();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Stillwander: a background job failed: a job that fails",
                                                   "Stillwander: a background job failed"}));

  worker->enqueue([&, gate = release.get_future().share()] {
    started.set_value();
    gate.wait();
    finished = true;
  });
  started.get_future().wait();
  std::thread ender([&] { worker.reset(); });  // joins: it waits for the running job
  release.set_value();
  ender.join();
  EXPECT_TRUE(after_throw_ran);
  EXPECT_TRUE(finished);
}

TEST(WorkerTest, WithTwoThreadsAJobThatBlocksHoldsUpNoOther) {
  std::promise<void> release;
  std::promise<void> blocked_started;
  std::vector<std::promise<void>> done(3);
  Worker worker(2);
  worker.enqueue([&, gate = release.get_future().share()] {
    blocked_started.set_value();
    gate.wait();
  });
  const bool blocking = ready_soon(blocked_started.get_future());
  for (auto& promise : done) worker.enqueue([&promise] { promise.set_value(); });
  bool others_ran = true;
  for (auto& promise : done) others_ran = others_ran && ready_soon(promise.get_future());
  // Let go before any check can end the test: going away, the worker waits for the blocked job.
  release.set_value();
  ASSERT_TRUE(blocking) << "the blocking job never started";
  EXPECT_TRUE(others_ran) << "the jobs queued behind the blocked one waited for it";
}

}  // namespace
}  // namespace stillwander
