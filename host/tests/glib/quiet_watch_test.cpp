// The desktop's do-not-disturb sources: the notification server's Inhibited property, served by
// a server of the test's own on a private bus and believed from the name's owner alone, and
// GNOME's show-banners key, from schemas compiled by the test and GLib's memory backend.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../unit/store_test_support.hpp"
#include "fake_service.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/presence/gnome_banners_watch.hpp"
#include "platform/linux/presence/notification_inhibit_watch.hpp"
#include "test_bus.hpp"

namespace stillwander::platform {
namespace {

namespace fs = std::filesystem;
using testing::expect_told;
using testing::FakeService;
using testing::forge;
using testing::properties_changed;
using testing::ScratchFolder;
using testing::TestBus;
using testing::Told;
using testing::wait_until;
using testing::write_text;

// Two independent watches are tested here, both reporting do-not-disturb as a bool that is
// collected in a Told list. NotificationInhibitWatch reads a property when a server takes the name
// and then follows its change signals until the owner goes. GnomeBannersWatch gets its schema
// source from the caller, so compiled_schemas builds one in a scratch folder first. Its create
// returns null when the key cannot be used, and otherwise tells the inverse of show-banners.
constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kServerXml = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <property name="Inhibited" type="b" access="read"/>
  </interface>
</node>)";

// A notification server whose Inhibited property is `inhibited`, or that has none.
class NotificationServer {
 public:
  // The getter needs `this->inhibited` because the plain name would mean the constructor's
  // parameter. It reads the field as it is at that moment, so later changes count. Without a value
  // it returns nullptr, which stands for a server that lacks the property.
  NotificationServer(const TestBus& bus, std::optional<bool> inhibited)
      : inhibited(inhibited),
        service_(
            bus, kName, kServerXml, {{kPath, 0}}, [](const char*, GVariant*) { return nullptr; },
            [this](const char*) {
              ++reads;
              return this->inhibited ? g_variant_new_boolean(*this->inhibited) : nullptr;
            }) {}

  // The field is set before the signal goes out, so a read prompted by the signal agrees with it.
  void inhibited_changed(bool value) {
    inhibited = value;
    service_.emit(kPath, kProperties, "PropertiesChanged", changed(value));
  }
  void quit() { service_.quit(); }
  // Static, so that a case can forge a signal with the very arguments a real server would send.
  static GVariant* changed(bool value) { return properties_changed(kName, "Inhibited", g_variant_new_boolean(value)); }

  std::optional<bool> inhibited;
  // Counts failed reads too, which leave no other trace for a case to wait on.
  int reads = 0;

 private:
  // Declared after the fields its getter uses, so they exist before it starts and outlive it.
  FakeService service_;
};

TEST(NotificationInhibitWatchTest, FollowsTheOwnersInhibitedPropertyAlone) {
  const TestBus bus;
  Told told;
  const NotificationInhibitWatch watch(bus.connect().get(), [&told](bool inhibited) { told.push_back(inhibited); });
  expect_told(told, {false}, "learning that nobody owns the name");

  std::optional<NotificationServer> server(std::in_place, bus, std::nullopt);
  // A read that fails tells nothing, so the Told list cannot show that it happened. Waiting for
  // the count makes sure the server was asked before it quits.
  wait_until([&] { return server->reads == 1; }, "asking a server without the property");
  server->quit();
  // The second false comes from the server's end. Had the failed read told anything, there would
  // be three entries.
  expect_told(told, {false, false}, "nothing from a server without the property, then its end");

  server.emplace(bus, true);
  expect_told(told, {false, false, true}, "the first read from a new owner");
  server->inhibited_changed(false);
  // Would show as an extra true before the false if it were believed.
  forge(bus, kPath, kProperties, "PropertiesChanged", NotificationServer::changed(true));
  server->inhibited_changed(true);
  expect_told(told, {false, false, true, false, true}, "the owner's changes and not the forged one");

  server->quit();
  expect_told(told, {false, false, true, false, true, false}, "a server that ends while inhibited");
}

using SchemaSourcePtr = GUniquePtr<GSettingsSchemaSource, g_settings_schema_source_unref>;

// The schemas of `folder` (each *.gschema.xml in it), compiled there as an installation would.
SchemaSourcePtr compiled_schemas(const fs::path& folder) {
  // A named string, because argv holds pointers into it until the compiler has run.
  const std::string target = folder.string();
  // The folder is both target and source. With --strict a faulty schema fails the run instead of
  // being skipped.
  const char* argv[] = {"glib-compile-schemas", "--strict", "--targetdir", target.c_str(), target.c_str(), nullptr};
  gint status = 0;
  GErrorPtr error;
  const bool ran = g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                nullptr, nullptr, &status, out_ptr(error));
  // g_spawn_sync only says whether the program could be started; its exit status needs a check of
  // its own. These are EXPECTs because gtest's ASSERT macros need a function returning void.
  EXPECT_TRUE(ran && g_spawn_check_wait_status(status, nullptr)) << (error ? error->message : "compiling failed");
  // No parent source is given, so a lookup cannot fall through to the schemas installed on the
  // machine. The case without a schema thus holds on a GNOME desktop as well.
  SchemaSourcePtr source(g_settings_schema_source_new_from_directory(target.c_str(), nullptr, FALSE, out_ptr(error)));
  EXPECT_TRUE(source) << (error ? error->message : "");
  return source;
}

// Settings kept in memory for the whole test program: no dconf, no file of the user's.
class MemorySettings : public ::testing::Test {
 protected:
  // Must happen before the first GSettings object is made: GLib chooses its default backend once
  // per process and keeps it.
  MemorySettings() { g_setenv("GSETTINGS_BACKEND", "memory", TRUE); }
  ScratchFolder scratch;
};

std::string notifications_schema(const char* keys) {
  return std::string(
             R"(<schemalist><schema id="org.gnome.desktop.notifications" path="/org/gnome/desktop/notifications/">)") +
         keys + "</schema></schemalist>";
}

// GSettings aborts the whole program when a schema or key is missing, so create has to find out
// beforehand and return null.
TEST_F(MemorySettings, GnomeBannersAreNotWatchedWithoutTheSchemaOrItsBooleanKey) {
  const struct {
    const char* story;
    std::optional<std::string> schema;
  } cases[] = {
      {"no schema", std::nullopt},
      {"the schema without the key",
       notifications_schema(R"(<key name="show-in-lock-screen" type="b"><default>true</default></key>)")},
      {"the key of another type",
       notifications_schema(R"(<key name="show-banners" type="s"><default>'yes'</default></key>)")},
  };
  EXPECT_EQ(GnomeBannersWatch::create(nullptr, [](bool) { ADD_FAILURE() << "told without schemas"; }), nullptr);
  for (const auto& c : cases) {
    // Numbers the folders 0, 1 and 2 by the case's place in the array. This works only because `c`
    // is a reference; a copy would have an unrelated address.
    const fs::path folder = scratch / std::to_string(&c - cases);
    fs::create_directories(folder);
    // Another schema makes the folder one that compiles.
    write_text(
        folder / "org.example.other.gschema.xml",
        R"(<schemalist><schema id="org.example.other"><key name="k" type="b"><default>true</default></key></schema></schemalist>)");
    if (c.schema) write_text(folder / "org.gnome.desktop.notifications.gschema.xml", *c.schema);
    const SchemaSourcePtr schemas = compiled_schemas(folder);
    EXPECT_EQ(GnomeBannersWatch::create(schemas.get(), [&](bool) { ADD_FAILURE() << c.story << ": told"; }), nullptr)
        << c.story;
  }
}

TEST_F(MemorySettings, GnomeBannersOffIsDoNotDisturb) {
  fs::copy_file(fs::path(STILLWANDER_GSETTINGS_FIXTURES) / "org.gnome.desktop.notifications.gschema.xml",
                scratch / "org.gnome.desktop.notifications.gschema.xml");
  const SchemaSourcePtr schemas = compiled_schemas(scratch.path());
  Told told;
  const auto watch =
      GnomeBannersWatch::create(schemas.get(), [&told](bool do_not_disturb) { told.push_back(do_not_disturb); });
  ASSERT_NE(watch, nullptr);
  // Compared directly, without waiting, because create must have called the handler before it
  // returned. False means that banners are shown.
  EXPECT_EQ(told, Told{false}) << "the key's value at once";

  // The user's switch, as another settings object of the same backend writes it.
  using SchemaPtr = GUniquePtr<GSettingsSchema, g_settings_schema_unref>;
  const SchemaPtr schema(g_settings_schema_source_lookup(schemas.get(), "org.gnome.desktop.notifications", FALSE));
  // The null backend means the default one, here the memory backend; the null path means the one
  // fixed in the schema.
  const auto user = GObjectRef<GSettings>::adopt(g_settings_new_full(schema.get(), nullptr, nullptr));
  // The key and the answer are opposites: show-banners FALSE is told as true.
  g_settings_set_boolean(user.get(), "show-banners", FALSE);
  expect_told(told, {false, true}, "banners switched off");
  g_settings_set_boolean(user.get(), "show-banners", TRUE);
  expect_told(told, {false, true, false}, "banners switched on again");
}

}  // namespace
}  // namespace stillwander::platform
