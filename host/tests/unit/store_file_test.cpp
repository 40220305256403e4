/*
 * Covers the way of a store to disk and back. serialize_store() turns the cache into text,
 * replace_file_durably() puts text in place of a file, and read_store_file() turns a file into a
 * cache plus a note of damage if it couldn't be used. The remaining helpers clear leftover
 * temporary files and move a damaged file aside. The tests use real files, links, a FIFO and a
 * file size limit, because the rules concern what stays on disk when a step fails or a path is a
 * link.
 */
#include "core/store/store_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/bridge/json_reader.hpp"
#include "core/files/durable_file.hpp"
#include "store_test_support.hpp"

namespace stillwander {
namespace {

using testing::file_text;
using testing::ScratchFolder;
using testing::write_text;
namespace fs = std::filesystem;

// Members are sorted by byte value at each level, so "Zone" comes before "breaks" because capitals
// have lower codes. Arrays keep their order, empty containers stay on one line, and text beyond
// ASCII is written as it is, not escaped.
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
  // The byte FF can't occur in UTF-8. It becomes the replacement character, bytes EF BF BD, so
  // that one bad string doesn't keep the whole store from being written.
  EXPECT_EQ(serialize_store(Json{{"k", std::string("a\xff")}}), "{\n  \"k\": \"a\xEF\xBF\xBD\"\n}");
}

TEST(StoreFileTest, ReadsOnlyOneWholeJsonObjectAndAnythingElseAsEmptyAndDamaged) {
  // The surrounding object is a level too: kMaxJsonDepth brackets inside it are one level too
  // many, and one bracket fewer is the deepest text still accepted. With the limit of 256, the six
  // characters before the first bracket put the offending one at column 6 + 256 = 262.
  const std::string too_deep = "{\"a\": " + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}";
  const std::string deepest =
      "{\"a\": " + std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']') + "}";
  // The two texts with a NUL are built with an explicit length, as a plain literal would end at
  // the NUL. In both, seven characters come before it, hence column 8. A valid object followed by
  // more text is damage as well, not a store with a tail to ignore.
  const struct {
    std::string content;
    const char* damage;  // the start of the reader's complaint; nullptr for a store
  } cases[] = {
      {R"({"preferences.settings": {"focusDuration": 60}, "n": 1})", nullptr},
      {"{}", nullptr},
      {deepest, nullptr},
      {"", "not JSON: parse error at line 1, column 1: "},
      {"[]", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {"42", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
      {"null", "not a JSON object"},
      {"not json at all", "not JSON: parse error at line 1, column 2: "},
      {"{\n  \"a\": 1,\n  \"b\": tru\n}", "not JSON: parse error at line 4, column 0: "},
      {R"({"a": 1)", "not JSON: parse error at line 1, column 8: "},
      {R"({"a": 1} {"b": 2})", "not JSON: parse error at line 1, column 10: "},
      {std::string("{\"a\":1}\0junk", 12), "not JSON: a NUL byte at line 1, column 8"},
      {std::string("{\"a\":\"x\0\"}", 10), "not JSON: a NUL byte at line 1, column 8"},
      {R"({"focusDuration": 1e400})", "not JSON: number overflow parsing '1e400'"},
      {too_deep, "nested deeper than 256 levels at line 1, column 262"},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    write_text(folder / "store.json", c.content);
    const auto reading = read_store_file(folder / "store.json");
    if (c.damage) {
      // Damage still yields a usable empty object, so the cache alone can't tell a damaged file
      // from an empty store; the damage text does.
      EXPECT_EQ(reading.cache, Json::object()) << c.content;
      EXPECT_TRUE(reading.damage && reading.damage->starts_with(c.damage))
          << c.content << " -> " << reading.damage.value_or("read");
    } else {
      EXPECT_EQ(reading.cache, Json::parse(c.content)) << c.content;
      EXPECT_EQ(reading.damage, std::nullopt) << c.content;
    }
  }
}

// A path without a regular file behind it is a store with nothing saved yet, which must stay
// distinct from a file whose content is broken.
TEST(StoreFileTest, WhatIsNoRegularFileReadsEmptyWithoutDamage) {
  ScratchFolder folder;
  fs::create_directory(folder / "folder.json");
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  fs::create_symlink(folder / "nowhere.json", folder / "dangling.json");
  for (const char* name : {"missing.json", "folder.json", "fifo.json", "dangling.json"}) {
    const auto reading = read_store_file(folder / name);  // a FIFO answers too, doesn't block
    EXPECT_EQ(reading.cache, Json::object()) << name;
    EXPECT_EQ(reading.damage, std::nullopt) << name;
  }
}

TEST(DurableFileTest, CreatesFoldersAndReplacesContentLeavingNoTemporaryFile) {
  ScratchFolder folder;
  const fs::path path = folder / "a/b/settings.json";
  ASSERT_TRUE(replace_file_durably(path, "{\n  \"long\": \"first content\"\n}").has_value());
  ASSERT_TRUE(replace_file_durably(path, "{}").has_value());
  EXPECT_EQ(file_text(path), "{}");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"a"});
  // The second write replaced the first, and the single entry shows that neither left its
  // temporary file beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "a/b"), fs::directory_iterator()), 1);
}

// The content arrives in a new temporary file that takes the old one's place, so the old mode has
// to be carried over or the 0644 would be lost.
TEST(DurableFileTest, KeepsThePermissionsOfAnExistingFileAndMakesNewOnesPrivate) {
  ScratchFolder folder;
  write_text(folder / "shared.json", "{}");
  fs::permissions(folder / "shared.json", fs::perms(0644));
  ASSERT_TRUE(replace_file_durably(folder / "shared.json", "{\"a\": 1}").has_value());
  ASSERT_TRUE(replace_file_durably(folder / "new.json", "{}").has_value());
  EXPECT_EQ(fs::status(folder / "shared.json").permissions(), fs::perms(0644));
  EXPECT_EQ(fs::status(folder / "new.json").permissions(), fs::perms(0600));
}

// Replacing the path as given would put a plain file where the link was and leave the linked file
// with its old content. The link therefore has to be followed first and its target replaced.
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

TEST(DurableFileTest, WritesThroughADanglingLinkToTheFileItNames) {
  ScratchFolder folder;
  fs::create_directory(folder / "store");
  // A relative target counts from the folder holding the link, so this names
  // dotfiles/settings.json beside store. Neither that folder nor the file exists, and the write
  // has to make both.
  fs::create_symlink("../dotfiles/settings.json", folder / "store/settings.json");
  fs::create_symlink("settings.json", folder / "store/alias.json");  // a chain: alias -> link -> nothing

  ASSERT_TRUE(replace_file_durably(folder / "store/alias.json", "{}").has_value());
  EXPECT_TRUE(fs::is_symlink(folder / "store/settings.json"));
  EXPECT_TRUE(fs::is_symlink(folder / "store/alias.json"));
  EXPECT_EQ(file_text(folder / "dotfiles/settings.json"), "{}");
}

TEST(DurableFileTest, RemovesOnlyTheLeftoverTemporariesOfItsOwnFile) {
  ScratchFolder folder;
  // A leftover is the exact file name, a dot, six letters or digits, and ".tmp". The names here
  // each miss in one way: no middle part, only two characters, a hyphen among the six, another
  // file's name, or a different ending.
  const std::vector<std::string> kept = {"settings.json",
                                         "settings.json.tmp",
                                         "settings.json.ab.tmp",
                                         "settings.json.abc-12.tmp",
                                         "settings.jsonx.aB3xY9.tmp",
                                         "other.json.aB3xY9.tmp",
                                         "settings.json.corrupt-20261216T164500.123Z"};
  for (const auto& name : kept) write_text(folder / name, "x");
  write_text(folder / "settings.json.aB3xY9.tmp", R"({"cut": )");
  write_text(folder / "settings.json.000000.tmp", "");
  // "Folder" has six letters, so this name fits the pattern and only its type saves it.
  fs::create_directory(folder / "settings.json.Folder.tmp");

  remove_leftover_temporaries(folder / "settings.json");

  auto expected = kept;
  expected.push_back("settings.json.Folder.tmp");  // only files are removed
  std::ranges::sort(expected);
  EXPECT_EQ(folder.entries(), expected);
}

TEST(DurableFileTest, MovesAFileAsideThroughItsLinkAndNeverOverAnother) {
  ScratchFolder folder;
  write_text(folder / "real.json", "damaged");
  fs::create_symlink("real.json", folder / "settings.json");

  const auto aside = move_aside(folder / "settings.json", "corrupt-1");
  ASSERT_TRUE(aside.has_value()) << aside.error();
  // The suffix goes on the name of the file behind the link. The link stays and now points to
  // nothing, which a later write can fill again.
  EXPECT_EQ(*aside, folder / "real.json.corrupt-1");
  EXPECT_EQ(file_text(*aside), "damaged");
  EXPECT_FALSE(fs::exists(folder / "real.json"));
  EXPECT_TRUE(fs::is_symlink(folder / "settings.json"));

  write_text(folder / "real.json", "damaged again");
  // The same suffix is used again, so the destination is taken. A plain rename would silently
  // overwrite the first damaged copy; here the call fails and both files keep their content.
  const auto taken = move_aside(folder / "settings.json", "corrupt-1");
  ASSERT_FALSE(taken.has_value());
  EXPECT_TRUE(taken.error().ends_with("File exists")) << taken.error();
  EXPECT_EQ(file_text(folder / "real.json.corrupt-1"), "damaged");
  EXPECT_EQ(file_text(folder / "real.json"), "damaged again");
}

TEST(DurableFileTest, AFailedWriteLeavesTheOldFileIntactAndNoTemporaryFile) {
  ScratchFolder folder;
  const std::string old_content = "{\n  \"a\": 1\n}";
  write_text(folder / "settings.json", old_content);

  const std::string new_content = "{\n  \"a\": \"" + std::string(200, 'x') + "\"\n}";
  // The limit applies to a whole process, so the write runs in a child and only its message comes
  // back. The new content is 213 bytes long and breaks off at 64. Since the bytes go to the
  // temporary file, the old file is untouched, and the failed attempt has to remove its own
  // remains.
  const std::string error = testing::in_child_with_file_size_limit(64, [&] {
    const auto written = replace_file_durably(folder / "settings.json", new_content);
    return written ? std::string("written") : written.error();
  });

  EXPECT_TRUE(error.starts_with("could not write " + (folder / "settings.json.").string())) << error;
  EXPECT_TRUE(error.ends_with(".tmp: File too large")) << error;
  EXPECT_EQ(file_text(folder / "settings.json"), old_content);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"settings.json"});
}

// The parent of the target is a file, so the write fails before any temporary file can be made,
// and the error names that parent.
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
