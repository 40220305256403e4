/*
 * Pins down how normalise_rfc3339 rewrites a date-time and how it words each refusal. One table
 * maps accepted spellings to the single form written back, the other maps bad input to the exact
 * error text. Both loops name the input on failure, so a broken row can be found.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/updater/rfc3339.hpp"

namespace stillwander {
namespace {

TEST(Rfc3339, WritesBackInOneForm) {
  // Letters become upper case, trailing zeros of the fraction go, and an offset of zero turns into
  // Z. Other offsets stay as they are; the time is not converted to UTC.
  const std::pair<std::string, std::string> cases[] = {
      {"2020-06-22T19:25:57Z", "2020-06-22T19:25:57Z"},
      {"2020-06-22t19:25:57z", "2020-06-22T19:25:57Z"},
      {"2020-06-22T19:25:57.500Z", "2020-06-22T19:25:57.5Z"},
      {"2020-06-22T19:25:57.000+00:00", "2020-06-22T19:25:57Z"},
      {"2020-06-22T19:25:57-00:00", "2020-06-22T19:25:57Z"},
      {"2020-06-22T19:25:57.123456789-05:30", "2020-06-22T19:25:57.123456789-05:30"},
      {"2024-02-29T23:59:59+14:00", "2024-02-29T23:59:59+14:00"},
      {"2000-02-29T00:00:00Z", "2000-02-29T00:00:00Z"},
  };
  for (const auto& [text, written] : cases) {
    const auto date = normalise_rfc3339(text);
    ASSERT_TRUE(date) << text << ": " << date.error();
    EXPECT_EQ(*date, written) << text;
  }
}

TEST(Rfc3339, SaysWhyADateIsRefused) {
  // Positions count from 1: the date fills 10 characters, so a wrong separator is at 11, and a
  // text that ends after 19 lacks its offset at 20. 1900 has no 29 February, being divisible by
  // 100 but not by 400, while 2000 above has one.
  const std::pair<std::string, std::string> cases[] = {
      {"", "the year is missing"},
      {"2020-6-22T19:25:57Z", "the month must be 2 digits"},
      {"2020-13-01T00:00:00Z", "the month 13 is out of range 1..12"},
      {"2023-02-29T00:00:00Z", "the day 29 is out of range for month 2"},
      {"1900-02-29T00:00:00Z", "the day 29 is out of range for month 2"},
      {"2020-04-31T00:00:00Z", "the day 31 is out of range for month 4"},
      {"2020-06-22 19:25:57Z", "expected 'T' at position 11"},
      {"2020-06-22T24:00:00Z", "the hour 24 is out of range 0..23"},
      {"2020-06-22T23:59:60Z", "the second 60 is out of range 0..59"},
      {"2020-06-22T19:25:57", "expected an offset ('Z', '+' or '-') at position 20"},
      {"2020-06-22T19:25:57.Z", "the fraction of a second has no digits"},
      {"2020-06-22T19:25:57+0530", "expected ':' in the offset at position 23"},
      {"2020-06-22T19:25:57+24:00", "the offset hour 24 is out of range 0..23"},
      {"2020-06-22T19:25:57Z ", "unexpected text after the date-time"},
  };
  for (const auto& [text, reason] : cases) {
    const auto date = normalise_rfc3339(text);
    ASSERT_FALSE(date) << text;
    EXPECT_EQ(date.error(), reason) << text;
  }
}

}  // namespace
}  // namespace stillwander
