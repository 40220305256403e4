#include "core/store/store_service.hpp"

#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "test_log.hpp"
#include "test_support.hpp"

namespace stillwander {
namespace {

using std::chrono::milliseconds;
using testing::file_text;
using testing::LogCapture;
using testing::ManualScheduler;
using testing::RecordingSink;
using testing::ScratchFolder;
using testing::write_text;
using Events = std::vector<RecordingSink::Event>;

class StoreServiceTest : public ::testing::Test {
 protected:
  // Listening has to be in place before a test changes a store, or view would miss the first
  // events.
  StoreServiceTest() {
    hub.attach("main", view);
    hub.listen("main", "store://change");
  }

  // Loads the store, or finds it if it is open already. The reference is for use until the store
  // is closed, after which find() has nothing for its id.
  Store& open(const std::string& name) {
    const auto id = service.load(name);
    EXPECT_TRUE(id.has_value()) << name;
    return *service.find(*id);
  }
  std::filesystem::path path_of(const std::string& name) const { return folder / name; }
  // Builds the event expected for one key. The flag exists tells a key set to null from a key that
  // was removed, as value is null in both.
  static RecordingSink::Event change(const Store& store, const std::string& key, Json value, bool exists) {
    return {"store://change", Json{{"path", store.path().string()},
                                   {"resourceId", store.id()},
                                   {"key", key},
                                   {"value", std::move(value)},
                                   {"exists", exists}}};
  }

  ScratchFolder scratch;
  // This folder is not created here, so a test can see whether the service makes it, and tests
  // that need files in place create it first.
  std::filesystem::path folder = scratch / "com.stillwander.app";
  ManualScheduler scheduler;
  testing::QueuedMainThread main_thread;
  EventHub hub{main_thread};
  std::shared_ptr<RecordingSink> view = std::make_shared<RecordingSink>();
  Resources resources;
  // Declared last because it is built from the folder, scheduler, hub and resources above and is
  // destroyed before them.
  StoreService service{folder, scheduler, hub, resources};
};

TEST_F(StoreServiceTest, EveryLoadOfOneFileAnswersTheSameStore) {
  const auto settings = service.load("settings.json");
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(service.load("settings.json"), settings);
  const auto onboarding = service.load("onboarding.json");
  ASSERT_TRUE(onboarding.has_value());
  EXPECT_NE(*onboarding, *settings);

  EXPECT_EQ(service.find(*settings)->path(), path_of("settings.json"));
  // find_open() has three outcomes: an id for an open store, an empty optional for a good name
  // that is not open, and an error for a name outside the folder.
  EXPECT_EQ(service.find_open("settings.json").value(), std::optional(*settings));
  EXPECT_EQ(service.find_open("default.json").value(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "opening a store writes nothing";

  for (const char* outside : {"../x", "/etc/x"}) {
    EXPECT_FALSE(service.load(outside).has_value()) << outside;
    EXPECT_FALSE(service.find_open(outside).has_value()) << outside;
  }
}

TEST_F(StoreServiceTest, ADamagedFileReadsEmptyAndIsKeptAsideByTheSaveThatReplacesIt) {
  std::filesystem::create_directories(folder);
  const std::string cut_short = "{\n  \"preferences.settings\": {\n    \"focusDuration\": 15";
  // Three kinds of damage: JSON cut short, valid JSON that is not an object, and an object
  // followed by a NUL and more bytes. The length 12 keeps that tail: 7 characters of object, the
  // NUL and 4 of junk.
  for (const std::string& content : {cut_short, std::string("[1, 2]"), std::string("{\"a\":1}\0junk", 12)}) {
    write_text(path_of("settings.json"), content);
    const LogCapture log;
    Store& store = open("settings.json");
    EXPECT_EQ(store.cache(), Json::object());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("Stillwander: the store " + path_of("settings.json").string() +
                                           " could not be read, so it opens empty: "))
        << log.lines()[0];
    // Far longer than the save delay, so a save scheduled by the load would have run by now and
    // replaced the damaged file.
    scheduler.advance(milliseconds(1000));
    EXPECT_EQ(file_text(path_of("settings.json")), content) << "untouched by load and get";

    store.set("preferences.settings", Json{{"focusDuration", 60}});
    scheduler.advance(StoreService::kSaveDelay);
    EXPECT_EQ(file_text(path_of("settings.json")),
              "{\n  \"preferences.settings\": {\n    \"focusDuration\": 60\n  }\n}");

    // Exactly two files, the new store and the backup, which also shows that the save left no
    // temporary file behind.
    const auto entries = testing::folder_entries(folder);
    ASSERT_EQ(entries.size(), 2u);
    const std::string backup = entries[1];  // "settings.json" sorts before it
    EXPECT_TRUE(backup.starts_with("settings.json.corrupt-20")) << backup;
    EXPECT_EQ(file_text(folder / backup), content);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1], "Stillwander: the unreadable store " + path_of("settings.json").string() +
                                  " was kept as " + (folder / backup).string());

    // The second save replaces a file that is sound by now, so it must neither make another backup
    // nor log again.
    store.set("preferences.settings", Json{{"focusDuration", 61}});
    scheduler.advance(StoreService::kSaveDelay);
    EXPECT_EQ(testing::folder_entries(folder).size(), 2u) << "only the damaged file is kept";
    // Prepares the next round: without the close, load() would answer this same store and not read
    // the new damaged file, and a backup left behind would spoil the count of two.
    ASSERT_TRUE(service.close(store.id()));
    EXPECT_EQ(log.lines().size(), 2u) << "the later saves are quiet";
    std::filesystem::remove(folder / backup);
  }
}

TEST_F(StoreServiceTest, OpeningAStoreRemovesTheTemporaryFileOfASaveThatWasCutShort) {
  std::filesystem::create_directories(folder);
  write_text(path_of("settings.json"), R"({"k": 1})");
  write_text(path_of("settings.json.Ab12Cd.tmp"), R"({"k": )");
  write_text(path_of("onboarding.json.Ab12Cd.tmp"), "{}");
  EXPECT_EQ(open("settings.json").cache(), (Json{{"k", 1}}));
  // The temporary file of onboarding.json stays, because that store was not opened and the file
  // might belong to a save of it.
  EXPECT_EQ(testing::folder_entries(folder), (std::vector<std::string>{"onboarding.json.Ab12Cd.tmp", "settings.json"}));
}

TEST_F(StoreServiceTest, ABurstOfSetsIsOneWriteAfterTheLastHoldingTheLastValue) {
  Store& store = open("settings.json");
  for (int i = 1; i <= 10; ++i) {
    store.set("preferences.settings", Json{{"focusDuration", i}});
    // Nine steps of 5 ms. Each set starts the wait anew, so the write is due 100 ms after the
    // tenth set, not after the first.
    if (i < 10) scheduler.advance(milliseconds(5));  // ten sets within 45 ms
  }
  scheduler.advance(milliseconds(99));
  EXPECT_FALSE(file_text(path_of("settings.json"))) << "no write before 100 ms of quiet";
  scheduler.advance(milliseconds(1));
  EXPECT_EQ(file_text(path_of("settings.json")), "{\n  \"preferences.settings\": {\n    \"focusDuration\": 10\n  }\n}");
  // One task ran for ten sets: the earlier timers were replaced and did not run as empty saves.
  EXPECT_EQ(scheduler.ran(), 1);
  EXPECT_FALSE(store.save_pending());

  // A text that no save would produce, so a further write by the service would show.
  write_text(path_of("settings.json"), "sentinel");
  scheduler.advance(milliseconds(1000));
  EXPECT_EQ(file_text(path_of("settings.json")), "sentinel") << "nothing is written without a change";

  store.set("preferences.settings", Json{{"focusDuration", 11}});  // a new burst, a new write
  scheduler.advance(StoreService::kSaveDelay);
  EXPECT_EQ(file_text(path_of("settings.json")), "{\n  \"preferences.settings\": {\n    \"focusDuration\": 11\n  }\n}");
  EXPECT_EQ(scheduler.ran(), 2);
}

TEST_F(StoreServiceTest, SaveAllWritesEveryOpenStorePendingOrNot) {
  std::filesystem::create_directories(folder);
  // Written without spaces or line breaks, so the indented text expected below proves that
  // save_all() rewrote this store although nothing in it had changed.
  write_text(path_of("onboarding.json"), R"({"preferences.onboarding":{"completed":true}})");
  Store& settings = open("settings.json");
  open("onboarding.json");
  open("default.json");
  settings.set("preferences.settings", Json{{"autoBreak", false}});

  service.save_all();

  EXPECT_EQ(file_text(path_of("settings.json")), "{\n  \"preferences.settings\": {\n    \"autoBreak\": false\n  }\n}");
  EXPECT_EQ(file_text(path_of("onboarding.json")),
            "{\n  \"preferences.onboarding\": {\n    \"completed\": true\n  }\n}");
  // This store had no file and no keys, and still gets a file with an empty object.
  EXPECT_EQ(file_text(path_of("default.json")), "{}");
  EXPECT_EQ(scheduler.pending(), 0) << "the pending save was cancelled";
}

TEST_F(StoreServiceTest, SaveAllSkipsAStoreThatFailsAndSavesTheOthers) {
  Store& blocked = open("blocked/settings.json");
  Store& fine = open("settings.json");
  blocked.set("k", 1);
  fine.set("k", 2);
  std::filesystem::create_directories(folder);
  // Put there after the store was opened: a plain file where the store needs a folder, so its save
  // fails on creating that folder.
  write_text(path_of("blocked"), "a file where the folder should be");

  const LogCapture log;
  service.save_all();

  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("Stillwander: the store " + path_of("blocked/settings.json").string() +
                                         " was not saved: could not create the folder "))
      << log.lines()[0];
  EXPECT_EQ(file_text(path_of("settings.json")), "{\n  \"k\": 2\n}");
}

TEST_F(StoreServiceTest, AnnouncesEverySetAndEveryRemovalOfAKeyThatWasThere) {
  Store& store = open("settings.json");
  store.set("a", Json{{"x", 1}});
  store.set("b", true);
  // Removing a key that is not there answers false and sends no event, so the list below has six
  // events for seven calls, with clear() sending two.
  EXPECT_FALSE(store.remove("missing"));
  EXPECT_TRUE(store.remove("a"));
  // Null is a value like others: this is announced with exists true, and the key is still there
  // for clear() to remove.
  store.set("c", nullptr);
  store.clear();

  EXPECT_EQ(view->events, (Events{change(store, "a", Json{{"x", 1}}, true), change(store, "b", true, true),
                                  change(store, "a", nullptr, false), change(store, "c", nullptr, true),
                                  change(store, "b", nullptr, false), change(store, "c", nullptr, false)}));
}

TEST_F(StoreServiceTest, ClearOfAnEmptyStoreChangesNothing) {
  Store& store = open("settings.json");
  store.clear();
  EXPECT_TRUE(view->events.empty());
  // An empty store has nothing to remove, so clear() must not cause a write either.
  EXPECT_FALSE(store.save_pending());
}

TEST_F(StoreServiceTest, ReloadReadsTheFileAgainAndDropsUnsavedChanges) {
  std::filesystem::create_directories(folder);
  write_text(path_of("settings.json"), R"({"a": 1})");
  Store& store = open("settings.json");
  store.set("a", 2);
  // Changes the file behind the open store, so that cache, pending save and file all differ before
  // the reload.
  write_text(path_of("settings.json"), R"({"b": 3})");

  store.reload();
  EXPECT_EQ(store.cache(), (Json{{"b", 3}}));
  EXPECT_FALSE(store.save_pending());
  // Lets the time of the dropped save pass. Had it still run, the file would hold other text, at
  // the least in the indented form.
  scheduler.advance(milliseconds(1000));
  EXPECT_EQ(file_text(path_of("settings.json")), R"({"b": 3})");
}

TEST_F(StoreServiceTest, CloseSavesAndForgetsTheStore) {
  Store& store = open("settings.json");
  // Taken before the close, since the checks after it need the id of a store that can no longer be
  // found.
  const ResourceId id = store.id();
  store.set("k", "v");
  EXPECT_TRUE(service.close(id));
  EXPECT_EQ(file_text(path_of("settings.json")), "{\n  \"k\": \"v\"\n}");
  EXPECT_EQ(service.find(id), nullptr);
  EXPECT_EQ(service.find_open("settings.json").value(), std::nullopt);
  // close() wrote the pending change itself, so no timer may be left that would act on a closed
  // store.
  EXPECT_EQ(scheduler.pending(), 0);
  EXPECT_FALSE(service.close(id));

  const auto reopened = service.load("settings.json");
  ASSERT_TRUE(reopened.has_value());
  // Ids are not used again for the same file, so an old id cannot reach the reopened store. Its
  // content comes back from the file that close() wrote.
  EXPECT_NE(*reopened, id);
  EXPECT_EQ(service.find(*reopened)->cache(), (Json{{"k", "v"}}));
}

TEST_F(StoreServiceTest, AFailedTimedSaveIsLoggedAndTheOldFileStays) {
  std::filesystem::create_directories(folder);
  write_text(path_of("settings.json"), R"({"old": true})");
  Store& store = open("settings.json");
  // 200 characters are more than the limit of 64 bytes set below, so the write has to fail
  // partway.
  store.set("new", std::string(200, 'x'));

  // The limit holds for a child process, where the timed save runs, so the test process can still
  // write. The function returns an empty string, and the checks below expect the logged line in
  // the result.
  const std::string log = testing::in_child_with_file_size_limit(64, [&] {
    scheduler.advance(StoreService::kSaveDelay);
    return std::string();
  });

  EXPECT_TRUE(log.starts_with("Stillwander: the store " + path_of("settings.json").string() + " was not saved: "))
      << log;
  // The failure names the temporary file, which shows that the new text was not being written over
  // settings.json itself.
  EXPECT_TRUE(log.ends_with(".tmp: File too large\n")) << log;
  EXPECT_EQ(file_text(path_of("settings.json")), R"({"old": true})");
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{"com.stillwander.app"});
  // One entry, settings.json: the unfinished temporary file was removed after the failure.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace stillwander
