/*
 * Drives the store commands the way a page would, by name with JSON arguments through the
 * Dispatcher, against a StoreService working in a scratch folder. Loading a file yields a resource
 * id, and the other operations on that store pass it as rid. Changes go through the EventHub to a
 * recording view, delayed work goes to a scheduler driven by hand, and closing runs through the
 * separate resources command. The tests compare replies, error texts and the files left on disk.
 */
#include "core/store/store_commands.hpp"

#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::file_text;
using testing::ManualScheduler;
using testing::RecordingSink;
using testing::ReplyProbe;
using testing::ScratchFolder;
using testing::write_text;

// Members are built in the order they are declared and destroyed in reverse. The folder is derived
// from scratch, the service is given the scheduler, hub and resources, and the dispatcher is given
// the permissions, so each has to stand below what it uses.
class StoreCommandsTest : public ::testing::Test {
 protected:
  StoreCommandsTest() {
    register_store_commands(dispatcher, service);
    register_resource_commands(dispatcher, resources);
    // The view is attached and then subscribed under the same label; the number of events it
    // records tells how many changes were announced.
    hub.attach("main", view);
    hub.listen("main", "store://change");
  }

  ScratchFolder scratch;
  std::filesystem::path folder = scratch / "com.stillwander.app";
  ManualScheduler scheduler;
  testing::QueuedMainThread main_thread;
  EventHub hub{main_thread};
  std::shared_ptr<RecordingSink> view = std::make_shared<RecordingSink>();
  Resources resources;
  StoreService service{folder, scheduler, hub, resources};
  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
  testing::CommandCaller commands{dispatcher};
};

TEST_F(StoreCommandsTest, LoadAndGetStoreAnswerTheStoreOfAFile) {
  // Asking for a store that isn't loaded answers null and doesn't open it. Only load gives an id,
  // and loading the same path again gives the same one, so two callers share one store.
  EXPECT_EQ(commands.value_of("plugin:store|get_store", {{"path", "settings.json"}}), Json());
  const Json id = commands.value_of("plugin:store|load", {{"path", "settings.json"}});
  EXPECT_TRUE(id.is_number_unsigned());
  EXPECT_EQ(commands.value_of("plugin:store|load", {{"path", "settings.json"}}), id);
  EXPECT_EQ(commands.value_of("plugin:store|get_store", {{"path", "settings.json"}}), id);
  EXPECT_NE(commands.value_of("plugin:store|load", {{"path", "onboarding.json"}}), id);
}

TEST_F(StoreCommandsTest, AnswersEveryOperationFromTheCache) {
  const Json rid = commands.value_of("plugin:store|load", {{"path", "settings.json"}});
  const Json record = {{"focusDuration", 1500}, {"breaks", {{"wrist", true}, {"back", true}}}};
  // A braced list whose entries are all pairs led by a string would turn into a JSON object, so
  // replies that are arrays are spelled Json::array. The reply to get is the value and whether the
  // key exists: [null, true] is a stored null, [null, false] a missing key.
  const struct {
    const char* command;
    Json args;
    Json expected;
  } steps[] = {
      {"get", {{"key", "preferences.settings"}}, Json::array({nullptr, false})},
      {"set", {{"key", "preferences.settings"}, {"value", record}}, Json()},
      {"set", {{"key", "b"}, {"value", nullptr}}, Json()},
      {"set", {{"key", "a"}}, Json()},  // an absent value stores null
      {"get", {{"key", "preferences.settings"}}, Json::array({record, true})},
      {"get", {{"key", "b"}}, Json::array({nullptr, true})},
      {"has", {{"key", "b"}}, true},
      {"has", {{"key", "c"}}, false},
      {"length", Json::object(), 3},
      {"keys", Json::object(), Json::array({"a", "b", "preferences.settings"})},
      {"values", Json::object(), Json::array({nullptr, nullptr, record})},
      {"entries", Json::object(),
       Json::array(
           {Json::array({"a", nullptr}), Json::array({"b", nullptr}), Json::array({"preferences.settings", record})})},
      {"delete", {{"key", "b"}}, true},
      {"delete", {{"key", "b"}}, false},
      {"reset", Json::object(), Json()},
      {"length", Json::object(), 0},
      {"set", {{"key", "k"}, {"value", 1}}, Json()},
      {"clear", Json::object(), Json()},
      {"entries", Json::object(), Json::array()},
  };
  // The steps build on each other and must stay in order: the length of 3 counts the three sets
  // before it, and reset finds two keys left after the delete.
  for (const auto& step : steps) {
    Json args = step.args;
    args["rid"] = rid;
    EXPECT_EQ(commands.value_of(std::string("plugin:store|") + step.command, args), step.expected)
        << step.command << " " << step.args;
  }
  // The three cleared keys are two by reset ("a" and "preferences.settings") and one by clear
  // ("k"). The second delete of "b" changed nothing and so announced nothing.
  EXPECT_EQ(view->events.size(), 8u) << "four sets, one delete that removed, three keys cleared";
}

TEST_F(StoreCommandsTest, SaveWritesAtOnceAndReloadReadsTheFileAgain) {
  const Json rid = commands.value_of("plugin:store|load", {{"path", "settings.json"}});
  commands.value_of("plugin:store|set", {{"rid", rid}, {"key", "k"}, {"value", "v"}});
  EXPECT_EQ(commands.value_of("plugin:store|save", {{"rid", rid}}), Json());
  EXPECT_EQ(file_text(folder / "settings.json"), "{\n  \"k\": \"v\"\n}");
  // An explicit save may leave no delayed one behind that would write the file a second time.
  EXPECT_EQ(scheduler.pending(), 0);

  // The file changes behind the store's back. Reload replaces the cache instead of merging into
  // it, so "k" is gone afterwards.
  write_text(folder / "settings.json", R"({"other": 2})");
  EXPECT_EQ(commands.value_of("plugin:store|reload", {{"rid", rid}}), Json());
  EXPECT_EQ(commands.value_of("plugin:store|entries", {{"rid", rid}}), Json::parse(R"([["other", 2]])"));
}

TEST_F(StoreCommandsTest, AFailedSaveIsReportedToTheCaller) {
  const Json rid = commands.value_of("plugin:store|load", {{"path", "settings.json"}});
  // This works only because load hasn't made the folder yet; the file now takes its place and the
  // save can't create it.
  write_text(scratch / "com.stillwander.app", "a file where the folder should be");
  const std::string error = commands.error_of("plugin:store|save", {{"rid", rid}});
  EXPECT_TRUE(error.starts_with("Command plugin:store|save: could not create the folder " + folder.string() + ": "))
      << error;
}

TEST_F(StoreCommandsTest, CloseSavesAndForgetsTheStore) {
  const Json rid = commands.value_of("plugin:store|load", {{"path", "settings.json"}});
  commands.value_of("plugin:store|set", {{"rid", rid}, {"key", "k"}, {"value", 1}});
  // No save was asked for, so the content found in the file below was written by the close itself.
  // The id is dead after that, and a second close is an error rather than a silent success.
  EXPECT_EQ(commands.value_of("plugin:resources|close", {{"rid", rid}}), Json());
  EXPECT_EQ(file_text(folder / "settings.json"), "{\n  \"k\": 1\n}");
  EXPECT_EQ(commands.value_of("plugin:store|get_store", {{"path", "settings.json"}}), Json());
  EXPECT_EQ(commands.error_of("plugin:resources|close", {{"rid", rid}}),
            "Command plugin:resources|close: argument `rid` names no open resource (" + rid.dump() + ")");
}

TEST_F(StoreCommandsTest, RefusesUnknownStoresAndNamesOutsideTheFolder) {
  for (const char* command :
       {"get", "set", "has", "delete", "clear", "reset", "keys", "values", "entries", "length", "reload", "save"}) {
    const std::string name = std::string("plugin:store|") + command;
    // Every command gets a key and a value, needed or not, so that the unknown rid is the only
    // thing left to complain about.
    EXPECT_EQ(commands.error_of(name, {{"rid", 77}, {"key", "k"}, {"value", 1}}),
              "Command " + name + ": argument `rid` names no open store (77)");
    // With no arguments at all, the missing rid is reported before a missing key or value.
    EXPECT_EQ(commands.error_of(name, Json::object()), "Command " + name + ": argument `rid` is missing");
  }
  const std::string refusal =
      ": argument `path` must be a relative file name inside the store folder, without \".\" or \"..\" ";
  EXPECT_EQ(commands.error_of("plugin:store|load", {{"path", "../x"}}),
            "Command plugin:store|load" + refusal + "(\"../x\")");
  EXPECT_EQ(commands.error_of("plugin:store|get_store", {{"path", "/etc/x"}}),
            "Command plugin:store|get_store" + refusal + "(\"/etc/x\")");
  EXPECT_EQ(commands.error_of("plugin:store|load", {{"path", 3}}),
            "Command plugin:store|load: argument `path` must be a string");
  // A negative number is refused as a value that can't be an id, with a different text from an id
  // that is merely unknown.
  EXPECT_EQ(commands.error_of("plugin:store|get", {{"rid", -1}, {"key", "k"}}),
            "Command plugin:store|get: argument `rid` is out of range");
  // From the store folder, "../x" would be this path in the scratch folder.
  EXPECT_FALSE(std::filesystem::exists(scratch / "x"));
}

}  // namespace
}  // namespace stillwander
