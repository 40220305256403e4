// The GLib backends, against a real GMainLoop on the default main context (no display needed).

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/linux/glib/glib_main_thread.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {
namespace {

// Runs the default context's loop on the test thread until `quit` or, should a test be broken,
// ten seconds; the failure then says so instead of hanging the suite.
class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A warning or a critical from GLib (say, removing a source twice) ends the test run.
    g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
  }
  void run_until_quit() {
    const SourceId deadline(g_timeout_add_seconds(
        10,
        [](gpointer self) noexcept -> gboolean {
          ADD_FAILURE() << "the loop was not quit within ten seconds";
          g_main_loop_quit(static_cast<MainLoopTest*>(self)->loop_.get());
          return G_SOURCE_CONTINUE;
        },
        this));
    g_main_loop_run(loop_.get());
  }
  void quit() { g_main_loop_quit(loop_.get()); }
  // Dispatches whatever is ready now, without waiting.
  static void run_ready() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  GMainLoopPtr loop_{g_main_loop_new(nullptr, FALSE)};
  GLibMainThread main_thread;
};

TEST_F(MainLoopTest, WorkPostedFromOtherThreadsRunsOnTheLoopThreadInPostingOrder) {
  constexpr int kPerThread = 200;
  std::vector<int> first, second;
  std::atomic<int> ran_elsewhere = 0;
  std::atomic<int> finished = 0;
  const auto post_from = [&](std::vector<int>& record) {
    return std::thread([&] {
      EXPECT_FALSE(main_thread.is_current());
      for (int i = 0; i < kPerThread; ++i) {
        main_thread.post([&, i] {
          if (!main_thread.is_current()) ++ran_elsewhere;
          record.push_back(i);
          if (record.size() == kPerThread && ++finished == 2) quit();
        });
      }
    });
  };
  std::thread a = post_from(first), b = post_from(second);
  run_until_quit();
  a.join();
  b.join();

  EXPECT_TRUE(main_thread.is_current());
  EXPECT_EQ(ran_elsewhere, 0);
  std::vector<int> expected(kPerThread);
  for (int i = 0; i < kPerThread; ++i) expected[i] = i;
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
}

TEST_F(MainLoopTest, GuardedWorkForAnObjectThatIsGoneIsDropped) {
  std::optional<Liveness> gone(std::in_place), kept(std::in_place);
  auto gone_shared = std::make_shared<int>(0);
  const auto kept_shared = std::make_shared<int>(0);
  int gone_ran = 0, kept_ran = 0;
  std::thread worker([&] {
    main_thread.post(gone->guard([&] { ++gone_ran; }));
    main_thread.post(kept->guard([&] { ++kept_ran; }));
    main_thread.post_to(std::weak_ptr<int>(gone_shared), [&](int&) { ++gone_ran; });
    main_thread.post_to(std::weak_ptr<int>(kept_shared), [&](int& value) { kept_ran += ++value; });
  });
  worker.join();
  gone.reset();
  gone_shared.reset();
  main_thread.post([this] { quit(); });
  run_until_quit();
  EXPECT_EQ(gone_ran, 0);
  EXPECT_EQ(kept_ran, 2);
}

TEST_F(MainLoopTest, RunOrPostRunsAtOnceOnlyOnTheMainThread) {
  bool ran = false;
  main_thread.run_or_post([&] { ran = true; });
  EXPECT_TRUE(ran);

  std::atomic<bool> ran_on_worker = false;
  std::thread([&] {
    main_thread.run_or_post([&] {
      ran_on_worker = !main_thread.is_current();
      quit();
    });
  }).join();
  run_until_quit();
  EXPECT_FALSE(ran_on_worker);
}

TEST_F(MainLoopTest, ASourceIdRemovesItsSourceUnlessTheSourceEndedFirst) {
  int fired = 0;
  const auto count = [](gpointer fired) noexcept -> gboolean {
    ++*static_cast<int*>(fired);
    return G_SOURCE_CONTINUE;
  };
  { const SourceId pending(g_idle_add(count, &fired)); }
  run_ready();
  EXPECT_EQ(fired, 0);

  struct OneShot {
    SourceId id;
    int fired = 0;
  } one_shot;
  one_shot.id = SourceId(g_idle_add(
      [](gpointer self) noexcept -> gboolean {
        auto* shot = static_cast<OneShot*>(self);
        ++shot->fired;
        shot->id.ended();
        return G_SOURCE_REMOVE;
      },
      &one_shot));
  run_ready();
  EXPECT_EQ(one_shot.fired, 1);
  EXPECT_FALSE(one_shot.id);
  // Going out of scope now removes nothing: removing the ended id would be a GLib critical.
}

TEST(GErrorOutPointerTest, TheOwnerTakesWhatTheCallWrote) {
  GErrorPtr error;
  gchar* text = nullptr;
  EXPECT_FALSE(g_file_get_contents("/nonexistent/stillwander", &text, nullptr, out_ptr(error)));
  ASSERT_TRUE(error);
  EXPECT_TRUE(g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT));
}

}  // namespace
}  // namespace stillwander::platform
