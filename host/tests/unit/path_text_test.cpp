#include "core/text/path_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace stillwander {
namespace {

namespace fs = std::filesystem;

TEST(PathTextTest, TextAndPathGoBothWaysByteForByte) {
  // Two names the user may have, and one whose bytes are no UTF-8: a POSIX name is any bytes.
  for (const std::string text : {"/home/jürgen/.config/com.stillwander.app/settings.json",
                                 "C:/Users/Zoë Ó Sé/AppData/Roaming/日本", "/home/user/\xff\xfe.json"}) {
    const fs::path path = path_from_utf8(text);
    EXPECT_EQ(path.native(), text);
    EXPECT_EQ(path_to_utf8(path), text);
  }
  EXPECT_EQ(path_from_utf8("Übung/ü.json"), fs::path(u8"Übung/ü.json"));
}

}  // namespace
}  // namespace stillwander
