// Whether a panel shows tray items, read from a tray watcher on a private bus of the test's own:
// the watch answers nothing while its maker waits, learns the first state on the loop, whether a
// watcher is there or not, and follows the panel and the watcher as they come and go.

#include "platform/linux/tray/status_notifier_host_watch.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>

#include "fake_service.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "test_bus.hpp"

namespace stillwander::platform {
namespace {

using testing::expect_told;
using testing::FakeService;
using testing::TestBus;
using testing::Told;

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherXml = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  </interface>
</node>)";

// A tray watcher on its own connection that says whether a panel is registered with it, or fails
// to say (none).
class FakeWatcher {
 public:
  FakeWatcher(const TestBus& bus, std::optional<bool> host_registered)
      : host_registered_(host_registered),
        service_(
            bus, kWatcherName, kWatcherXml, {{kWatcherPath, 0}}, [](const char*, GVariant*) { return nullptr; },
            [this](const char*) { return host_registered_ ? g_variant_new_boolean(*host_registered_) : nullptr; }) {}

  // The panel comes or goes: the property follows, and the watcher signals it without saying more.
  void set_host(bool registered) {
    host_registered_ = registered;
    service_.emit(kWatcherPath, kWatcherName,
                  registered ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered", nullptr);
  }
  void quit() { service_.quit(); }

 private:
  std::optional<bool> host_registered_;
  FakeService service_;
};

TEST(StatusNotifierHostWatchTest, LearnsTheFirstStateOnTheLoopWithoutHoldingUpItsMaker) {
  const struct {
    const char* session;
    bool watcher;
    std::optional<bool> says;  // what the watcher answers; none: it fails to
  } cases[] = {
      {"a watcher with a panel", true, true},
      {"a watcher without a panel", true, false},
      {"a watcher that fails to say", true, std::nullopt},
      {"no watcher", false, std::nullopt},
  };
  for (const auto& c : cases) {
    const TestBus bus;
    std::optional<FakeWatcher> watcher;
    if (c.watcher) watcher.emplace(bus, c.says);

    const GMainLoopPtr loop(g_main_loop_new(nullptr, FALSE));
    int changes = 0;
    const StatusNotifierHostWatch watch(bus.connect().get(), [&] {
      ++changes;
      g_main_loop_quit(loop.get());
    });
    EXPECT_FALSE(watch.known()) << c.session;

    const SourceId deadline(g_timeout_add_seconds(
        10,
        [](gpointer loop) noexcept -> gboolean {
          ADD_FAILURE() << "the state was not learnt within ten seconds";
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_CONTINUE;
        },
        loop.get()));
    g_main_loop_run(loop.get());
    EXPECT_EQ(changes, 1) << c.session;
    EXPECT_TRUE(watch.known()) << c.session;
    EXPECT_EQ(watch.registered(), c.says.value_or(false)) << c.session;
  }
}

TEST(StatusNotifierHostWatchTest, FollowsThePanelThroughTheWatchersSignalsAndTheWatcherThroughItsName) {
  const TestBus bus;
  std::optional<FakeWatcher> watcher(std::in_place, bus, true);
  Told told;
  const StatusNotifierHostWatch watch(bus.connect().get(), [&] { told.push_back(watch.registered()); });
  expect_told(told, {true}, "the first read");

  watcher->set_host(false);
  expect_told(told, {true, false}, "the panel leaving");
  watcher->set_host(true);
  expect_told(told, {true, false, true}, "the panel coming back");

  watcher->quit();
  expect_told(told, {true, false, true, false}, "the watcher ending");
  watcher.emplace(bus, true);
  expect_told(told, {true, false, true, false, true}, "a new watcher with a panel");
}

}  // namespace
}  // namespace stillwander::platform
