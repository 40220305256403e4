#include "core/store/store_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/store/durable_file.hpp"
#include "store_test_support.hpp"

namespace stillwander {
namespace {

using testing::file_text;
using testing::ScratchFolder;
using testing::write_text;
namespace fs = std::filesystem;

TEST(StoreFileTest, SerializesPrettyWithNestedMembersInByteOrder) {
  const Json cache = Json::parse(R"({"preferences.settings": {
      "focusDuration": 1500, "breaks": {"wrist": true, "back": false, "eyes": true},
      "tags": [], "extra": {}, "Zone": "Pause ☕", "list": [1, {"b": 2, "a": [0.5]}]}})");
  EXPECT_EQ(serialize_store(cache), R"({
  "preferences.settings": {
    "Zone": "Pause ☕",
    "breaks": {
      "back": false,
      "eyes": true,
      "wrist": true
    },
    "extra": {},
    "focusDuration": 1500,
    "list": [
      1,
      {
        "a": [
          0.5
        ],
        "b": 2
      }
    ],
    "tags": []
  }
})");
}

TEST(StoreFileTest, SerializesAnEmptyStoreAsBracesAndReplacesInvalidUtf8) {
  EXPECT_EQ(serialize_store(Json::object()), "{}");
  EXPECT_EQ(serialize_store(Json{{"k", std::string("a\xff")}}), "{\n  \"k\": \"a\xEF\xBF\xBD\"\n}");
}

TEST(StoreFileTest, ReadsOnlyAJsonObjectAndAnythingElseAsEmpty) {
  const struct {
    const char* content;
    Json expected;
  } cases[] = {
      {R"({"preferences.settings": {"focusDuration": 60}, "n": 1})",
       Json{{"preferences.settings", {{"focusDuration", 60}}}, {"n", 1}}},
      {"{}", Json::object()},
      {"", Json::object()},
      {"[]", Json::object()},
      {"[1, 2]", Json::object()},
      {"42", Json::object()},
      {"\"text\"", Json::object()},
      {"null", Json::object()},
      {"not json at all", Json::object()},
      {R"({"a": 1)", Json::object()},
      {R"({"a": 1} {"b": 2})", Json::object()},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    write_text(folder / "store.json", c.content);
    EXPECT_EQ(read_store_file(folder / "store.json"), c.expected) << c.content;
  }
  EXPECT_EQ(read_store_file(folder / "missing.json"), Json::object());
  fs::create_directory(folder / "folder.json");
  EXPECT_EQ(read_store_file(folder / "folder.json"), Json::object());
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  EXPECT_EQ(read_store_file(folder / "fifo.json"), Json::object());  // answers, doesn't block
}

TEST(DurableFileTest, CreatesFoldersAndReplacesContentLeavingNoTemporaryFile) {
  ScratchFolder folder;
  const fs::path path = folder / "a/b/settings.json";
  ASSERT_TRUE(replace_file_durably(path, "{\n  \"long\": \"first content\"\n}").has_value());
  ASSERT_TRUE(replace_file_durably(path, "{}").has_value());
  EXPECT_EQ(file_text(path), "{}");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"a"});
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "a/b"), fs::directory_iterator()), 1);
}

TEST(DurableFileTest, KeepsThePermissionsOfAnExistingFileAndMakesNewOnesPrivate) {
  ScratchFolder folder;
  write_text(folder / "shared.json", "{}");
  fs::permissions(folder / "shared.json", fs::perms(0644));
  ASSERT_TRUE(replace_file_durably(folder / "shared.json", "{\"a\": 1}").has_value());
  ASSERT_TRUE(replace_file_durably(folder / "new.json", "{}").has_value());
  EXPECT_EQ(fs::status(folder / "shared.json").permissions(), fs::perms(0644));
  EXPECT_EQ(fs::status(folder / "new.json").permissions(), fs::perms(0600));
}

TEST(DurableFileTest, WritesThroughALinkAndKeepsTheLink) {
  ScratchFolder folder;
  fs::create_directory(folder / "dotfiles");
  write_text(folder / "dotfiles/settings.json", "{}");
  fs::create_directory(folder / "store");
  fs::create_symlink(folder / "dotfiles/settings.json", folder / "store/settings.json");

  ASSERT_TRUE(replace_file_durably(folder / "store/settings.json", "{\n  \"a\": 1\n}").has_value());
  EXPECT_TRUE(fs::is_symlink(folder / "store/settings.json"));
  EXPECT_EQ(file_text(folder / "dotfiles/settings.json"), "{\n  \"a\": 1\n}");
}

TEST(DurableFileTest, AFailedWriteLeavesTheOldFileIntactAndNoTemporaryFile) {
  ScratchFolder folder;
  const std::string old_content = "{\n  \"a\": 1\n}";
  write_text(folder / "settings.json", old_content);

  const std::string new_content = "{\n  \"a\": \"" + std::string(200, 'x') + "\"\n}";
  const std::string error = testing::in_child_with_file_size_limit(64, [&] {
    const auto written = replace_file_durably(folder / "settings.json", new_content);
    return written ? std::string("written") : written.error();
  });

  EXPECT_TRUE(error.starts_with("could not write " + (folder / "settings.json.").string())) << error;
  EXPECT_TRUE(error.ends_with(".tmp: File too large")) << error;
  EXPECT_EQ(file_text(folder / "settings.json"), old_content);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"settings.json"});
}

TEST(DurableFileTest, AFolderThatCannotBeMadeIsReported) {
  ScratchFolder folder;
  write_text(folder / "occupied", "a file where the folder should be");
  const auto written = replace_file_durably(folder / "occupied/settings.json", "{}");
  ASSERT_FALSE(written.has_value());
  EXPECT_TRUE(written.error().starts_with("could not create the folder " + (folder / "occupied").string() + ": "))
      << written.error();
}

}  // namespace
}  // namespace stillwander
