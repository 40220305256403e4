/*
 * Tests the JSON reader's depth limit and the positions in its error texts. Brackets inside
 * strings must not count towards the depth, so the cases turn on where a string ends.
 */
#include "core/bridge/json_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace stillwander {
namespace {

std::string nested(std::size_t depth, const std::string& inner = "") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonReaderTest, CountsOnlyTheBracketsThatNest) {
  // Twice the limit, so counting brackets within a string would be sure to refuse the text.
  const std::string brackets(2 * kMaxJsonDepth, '[');
  const struct {
    std::string text;
    bool readable;
  } cases[] = {
      {nested(kMaxJsonDepth), true},
      {nested(kMaxJsonDepth + 1), false},
      {"{\"a\": " + nested(kMaxJsonDepth - 1) + ", \"b\": " + nested(kMaxJsonDepth - 1) + "}", true},
      {"[\"" + brackets + "\"]", true},                         // inside a string
      {"[\"\\\"" + brackets + "\"]", true},                     // after an escaped quote
      {"[\"\\\\\", " + nested(kMaxJsonDepth) + "]", false},     // after an escaped backslash
      {nested(kMaxJsonDepth - 1, "\"]]]]\"") + "]]]]", false},  // unbalanced: the parser says why
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_json(c.text).has_value(), c.readable) << c.text.substr(0, 40) << "...";
  }
}

TEST(JsonReaderTest, TellsWhereTheTextStopsBeingJson) {
  EXPECT_EQ(read_json("{\n  \"a\": [1,\n  2,,]\n}").error(),
            "not JSON: parse error at line 3, column 5: syntax error while parsing value - unexpected ','; "
            "expected '[', '{', or a literal");
  // The position is that of the first bracket too many, the 257th on the second line.
  EXPECT_EQ(read_json("\n" + nested(kMaxJsonDepth + 1)).error(), "nested deeper than 256 levels at line 2, column 257");
  // The explicit length keeps the NUL in the string, and even after a complete value it is an
  // error.
  EXPECT_EQ(read_json(std::string("[1]\0", 4)).error(), "not JSON: a NUL byte at line 1, column 4");
}

}  // namespace
}  // namespace stillwander
