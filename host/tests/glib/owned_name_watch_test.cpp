// A watch of a name's owner that has ended hears nothing more: neither the owner's signals nor the
// name losing its owner reach its handlers, while a watch beside it on the same connection hears
// both.

#include "platform/linux/dbus/owned_name_watch.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_service.hpp"
#include "test_bus.hpp"

namespace stillwander::platform {
namespace {

using testing::FakeService;
using testing::TestBus;
using testing::wait_until;

constexpr const char* kName = "org.stillwander.Watched";
constexpr const char* kPath = "/org/stillwander/Watched";
constexpr const char* kXml = R"(<node>
  <interface name="org.stillwander.Watched">
    <signal name="Changed"/>
  </interface>
</node>)";

struct Heard {
  std::vector<std::string> owners;
  int signals = 0;

  OwnedNameWatch::Handlers handlers() {
    return {.owner_changed = [this](const std::string& owner) { owners.push_back(owner); },
            .signal = [this](const OwnerSignal&) { ++signals; }};
  }
};

TEST(OwnedNameWatchTest, AnEndedWatchHearsNeitherTheOwnersSignalsNorItsEnd) {
  const TestBus bus;
  const auto connection = bus.connect();
  FakeService service(bus, kName, kXml, {{kPath, 0}}, [](const char*, GVariant*) { return nullptr; });
  Heard ended_heard, kept_heard;
  std::optional<OwnedNameWatch> ended(std::in_place, connection.get(), kName, std::vector<std::string>{kPath},
                                      ended_heard.handlers());
  const OwnedNameWatch kept(connection.get(), kName, {kPath}, kept_heard.handlers());
  wait_until([&] { return ended_heard.owners.size() == 1 && kept_heard.owners.size() == 1; }, "hearing the owner");

  ended.reset();
  service.emit(kPath, kName, "Changed", nullptr);
  service.quit();
  wait_until([&] { return kept_heard.owners.size() == 2; }, "the kept watch hearing the owner go");
  EXPECT_EQ(kept_heard.signals, 1);
  EXPECT_EQ(ended_heard.owners.size(), 1u);
  EXPECT_EQ(ended_heard.signals, 0);
}

}  // namespace
}  // namespace stillwander::platform
