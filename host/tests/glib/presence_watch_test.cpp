// The desktop's presence sources, served by services of the test's own on a private bus: each is
// read when its name gets an owner, followed through the owner's signals only, and says no once
// the owner is gone. A forged signal (the same path, interface and member, sent by another
// connection) changes nothing.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_service.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/presence/flag_watch.hpp"
#include "platform/linux/presence/gnome_idle_inhibit_watch.hpp"
#include "platform/linux/presence/logind_watch.hpp"
#include "test_bus.hpp"

namespace stillwander::platform {
namespace {

using testing::expect_told;
using testing::FakeService;
using testing::forge;
using testing::properties_changed;
using testing::TestBus;
using testing::Told;
using testing::VariantPtr;

// Each case starts a private bus, puts a FakeService on it, and attaches the watch under test over
// a connection of its own. The watch's callback appends every answer to a Told list. expect_told
// is given the whole list so far, so an answer that is missing, extra or out of order shows up.
// The genuine signals go through the service and the forged ones through forge, which leaves the
// sender as the difference a watch has to notice.
constexpr const char* kScreenSaverXml = R"(<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="GetActive"><arg type="b" direction="out"/></method>
    <signal name="ActiveChanged"><arg type="b"/></signal>
  </interface>
</node>)";
// The first and third strings are equal but play different parts: the first is the bus name whose
// owner is followed, the third the interface that the method and the signal belong to.
constexpr FlagWatch::Service kScreenSaver{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", "GetActive", "ActiveChanged"};

// GetActive keeps giving the answer fixed at construction, and active_changed does not alter it.
// After ScreenSaver(bus, false), a true can therefore only come from a signal's argument, not from
// a second read.
class ScreenSaver {
 public:
  ScreenSaver(const TestBus& bus, bool active)
      : service_(bus, kScreenSaver.name, kScreenSaverXml, {{kScreenSaver.path, 0}},
                 [active](const char*, GVariant*) { return g_variant_new("(b)", active); }) {}
  void active_changed(bool active) {
    service_.emit(kScreenSaver.path, kScreenSaver.interface, "ActiveChanged", g_variant_new("(b)", active));
  }
  void quit() { service_.quit(); }

 private:
  FakeService service_;
};

// Sends the same path, interface, member and argument type as ScreenSaver::active_changed, so a
// watch that matched on those alone would take it.
void forge_active_changed(const TestBus& bus, bool active) {
  forge(bus, kScreenSaver.path, kScreenSaver.interface, "ActiveChanged", g_variant_new("(b)", active));
}

TEST(FlagWatchTest, BelievesOnlyTheNamesCurrentOwner) {
  const TestBus bus;
  Told told;
  const FlagWatch watch(bus.connect().get(), kScreenSaver, [&told](bool active) { told.push_back(active); });
  expect_told(told, {false}, "learning that nobody owns the name");

  // Nobody owns the name yet, so there is no sender to believe. Were this taken, a true would
  // stand between the two values false expected next.
  forge_active_changed(bus, true);
  std::optional<ScreenSaver> saver(std::in_place, bus, false);
  // The second false is GetActive's answer. It is told although it equals the last value, so the
  // list shows that the read took place.
  expect_told(told, {false, false}, "the first read from a new owner, and not a forged signal before it");

  saver->active_changed(true);
  // A believed forgery would put a false between the two genuine values true.
  forge_active_changed(bus, false);
  saver->active_changed(true);
  expect_told(told, {false, false, true, true}, "the owner's signals and not the forged one");

  saver->quit();
  expect_told(told, {false, false, true, true, false}, "a saver that ends while active");

  forge_active_changed(bus, false);
  // emplace destroys the old ScreenSaver before it constructs the next, so two services never
  // compete for the name. The new one answers true, which sets its first read apart from the
  // forged false just before.
  saver.emplace(bus, true);
  expect_told(told, {false, false, true, true, false, true}, "the next owner's first read");
}

constexpr const char* kLogindXml = R"(<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="GetSession"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/></method>
    <signal name="PrepareForSleep"><arg type="b"/></signal>
  </interface>
  <interface name="org.freedesktop.login1.Session">
    <signal name="Lock"/>
    <signal name="Unlock"/>
    <property name="LockedHint" type="b" access="read"/>
  </interface>
</node>)";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_31";
constexpr const char* kSession = "org.freedesktop.login1.Session";

// logind with one session, which every lookup finds; it keeps the lookups it was asked.
class Logind {
 public:
  // Both lookup methods end in the same handler and get the same session path, so the five cases
  // differ only in the lookup recorded. The numbers beside the paths are the positions of their
  // interfaces in kLogindXml: Manager 0, Session 1.
  explicit Logind(const TestBus& bus)
      : service_(
            bus, "org.freedesktop.login1", kLogindXml, {{kManagerPath, 0}, {kSessionPath, 1}},
            [this](const char* method, GVariant* arguments) {
              const VariantPtr argument(g_variant_get_child_value(arguments, 0));
              // Printed without type annotations, a string keeps its quotes and a number stands
              // bare, as in "GetSession '31'" or "GetSessionByPID 1234".
              const GCharPtr text(g_variant_print(argument.get(), FALSE));
              lookups.push_back(std::string(method) + " " + text.get());
              return g_variant_new("(o)", kSessionPath);
            },
            [this](const char*) { return g_variant_new_boolean(locked_hint); }) {}

  void emit(const char* path, const char* interface, const char* signal, GVariant* arguments = nullptr) {
    service_.emit(path, interface, signal, arguments);
  }
  // With a value, the signal itself carries the news. With nullptr it has none to carry, and the
  // watch must read the property again, which is answered from locked_hint.
  void locked_hint_changed(GVariant* value) {
    emit(kSessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
         properties_changed(kSession, "LockedHint", value));
  }
  void quit() { service_.quit(); }

  // Looked up at each read of the property. Changing it sends no signal, so a case must announce
  // the change itself.
  bool locked_hint = true;
  std::vector<std::string> lookups;

 private:
  // Declared last, so that the fields its handlers reach through `this` are constructed before it
  // and destroyed after it.
  FakeService service_;
};

// XDG_SESSION_ID as a case sets it, and as it was again afterwards.
class SessionIdVariable {
 public:
  // A null value unsets the variable, while an empty string leaves it set but empty; the cases
  // below need both.
  explicit SessionIdVariable(const char* value) {
    if (value)
      g_setenv(kName, value, TRUE);
    else
      g_unsetenv(kName);
  }
  ~SessionIdVariable() {
    if (before_)
      g_setenv(kName, before_->c_str(), TRUE);
    else
      g_unsetenv(kName);
  }
  SessionIdVariable(const SessionIdVariable&) = delete;
  SessionIdVariable& operator=(const SessionIdVariable&) = delete;

 private:
  static constexpr const char* kName = "XDG_SESSION_ID";
  // Initialised before the constructor's body changes the variable, and copied, because the
  // pointer from g_getenv may not survive a later g_setenv.
  std::optional<std::string> before_ = g_getenv(kName) ? std::optional<std::string>(g_getenv(kName)) : std::nullopt;
};

TEST(LogindWatchTest, FollowsSleepAndTheLockOfItsOwnSessionFromLogindAlone) {
  // The watch lives in this very process, so its own pid is the one it must ask about.
  const std::string by_pid = "GetSessionByPID " + std::to_string(getpid());
  // Only the first id is usable. Unset, empty, not UTF-8 (which a D-Bus string must be) and
  // overlong ids must all fall back to the lookup by pid.
  const struct {
    const char* session_id;
    std::string lookup;
  } cases[] = {
      {"31", "GetSession '31'"},
      {nullptr, by_pid},
      {"", by_pid},
      {"\xff\xfe", by_pid},
      {"0123456789012345678901234567890123456789012345678901234567890123456789", by_pid},
  };
  for (const auto& c : cases) {
    // Set before the watch is created, and restored only after the watch, logind and the bus are
    // gone, since locals are destroyed in reverse order.
    const SessionIdVariable session_id(c.session_id);
    const TestBus bus;
    Logind logind(bus);
    Told asleep, locked;
    const LogindWatch watch(bus.connect().get(), {.asleep = [&](bool yes) { asleep.push_back(yes); },
                                                  .locked = [&](bool yes) { locked.push_back(yes); }});
    expect_told(locked, {true}, "the session's first LockedHint");
    // Comparing the whole list also shows that exactly one lookup was made, with no second attempt
    // by the other method.
    EXPECT_EQ(logind.lookups, std::vector<std::string>{c.lookup});

    logind.emit(kSessionPath, kSession, "Unlock");
    expect_told(locked, {true, false}, "Unlock");

    // If believed, these would add a true between the two values false in `locked`, and a second
    // true at the front of `asleep`. Nothing was told about sleep before, so that list starts with
    // logind's own signal.
    forge(bus, kSessionPath, kSession, "Lock", nullptr);
    forge(bus, kManagerPath, kManager, "PrepareForSleep", g_variant_new("(b)", true));
    logind.emit(kSessionPath, kSession, "Unlock");
    logind.emit(kManagerPath, kManager, "PrepareForSleep", g_variant_new("(b)", true));
    logind.emit(kManagerPath, kManager, "PrepareForSleep", g_variant_new("(b)", false));
    expect_told(locked, {true, false, false}, "logind's own Unlock after a forged Lock");
    expect_told(asleep, {true, false}, "logind's own sleep after a forged one");

    logind.locked_hint_changed(g_variant_new_boolean(true));
    // Must come before the signal without a value: the read that follows is answered from this
    // field, and the old true would be told otherwise.
    logind.locked_hint = false;
    logind.locked_hint_changed(nullptr);
    expect_told(locked, {true, false, false, true, false}, "LockedHint's new value, then read again");
    logind.emit(kSessionPath, kSession, "Lock");
    expect_told(locked, {true, false, false, true, false, true}, "Lock");

    logind.quit();
    // The false is told again although the last signal had already ended the sleep; `locked` goes
    // from true to false.
    expect_told(asleep, {true, false, false}, "logind's end");
    expect_told(locked, {true, false, false, true, false, true, false}, "logind's end");
  }
}

constexpr const char* kSessionManagerXml = R"(<node>
  <interface name="org.gnome.SessionManager">
    <property name="InhibitedActions" type="u" access="read"/>
  </interface>
</node>)";

TEST(GnomeIdleInhibitWatchTest, ReadsTheIdleBitOfTheInhibitedActions) {
  const TestBus bus;
  // Never changed afterwards, so a read would always give 12, which has the 8 bit. The values
  // false expected later can thus only come from the signals.
  guint32 inhibited_actions = 4 | 8;
  FakeService manager(
      bus, "org.gnome.SessionManager", kSessionManagerXml, {{"/org/gnome/SessionManager", 0}},
      [](const char*, GVariant*) { return nullptr; },
      [&](const char*) { return g_variant_new_uint32(inhibited_actions); });
  const auto changed = [](guint32 actions) {
    return properties_changed("org.gnome.SessionManager", "InhibitedActions", g_variant_new_uint32(actions));
  };
  Told told;
  const GnomeIdleInhibitWatch watch(bus.connect().get(), [&told](bool inhibited) { told.push_back(inhibited); });
  expect_told(told, {true}, "the first read");

  manager.emit("/org/gnome/SessionManager", "org.freedesktop.DBus.Properties", "PropertiesChanged", changed(4));
  forge(bus, "/org/gnome/SessionManager", "org.freedesktop.DBus.Properties", "PropertiesChanged", changed(8));
  // Only the bit of value 8 counts: 4 and 1 | 2 = 3 lack it and give false, while 8 | 16 = 24 has
  // it and gives true. The forged 8 would have added a true between the two values false.
  manager.emit("/org/gnome/SessionManager", "org.freedesktop.DBus.Properties", "PropertiesChanged", changed(1 | 2));
  manager.emit("/org/gnome/SessionManager", "org.freedesktop.DBus.Properties", "PropertiesChanged", changed(8 | 16));
  expect_told(told, {true, false, false, true}, "the manager's changes and not the forged one");

  manager.quit();
  expect_told(told, {true, false, false, true, false}, "the manager's end");
}

}  // namespace
}  // namespace stillwander::platform
