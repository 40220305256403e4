/*
 * Tests the Windows login entry: the command line that starts the program, and the record that
 * tells whether the entry is switched on. The record tests cover both the bytes the program writes
 * itself and records of other lengths and contents.
 */
#include "core/autostart/windows_run_entry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace stillwander {
namespace {

TEST(WindowsRunEntryTest, TheLaunchCommandQuotesThePathOnlyWhenItHoldsASpace) {
  EXPECT_EQ(launch_command(login_launch_entry(R"(C:\Apps\Stillwander\stillwander.exe)")),
            R"(C:\Apps\Stillwander\stillwander.exe --flag1 --flag2)");
  // Without quotes the command line would break at the space in the path. The quotes enclose the
  // path alone, so the flags stay separate arguments.
  EXPECT_EQ(launch_command(login_launch_entry(R"(C:\Program Files\Stillwander\stillwander.exe)")),
            R"("C:\Program Files\Stillwander\stillwander.exe" --flag1 --flag2)");
}

TEST(WindowsRunEntryTest, TheWrittenRecordIsTwoThenElevenZeroBytesAndReadsAsApproved) {
  EXPECT_EQ(std::vector<std::uint8_t>(kApprovedRecord.begin(), kApprovedRecord.end()),
            (std::vector<std::uint8_t>{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(approves(kApprovedRecord));
}

TEST(WindowsRunEntryTest, ARecordIsApprovedWhenMissingShortOrEndingInEightZeroBytes) {
  struct Case {
    const char* what;
    std::optional<std::vector<std::uint8_t>> record;
    bool approved;
  };
  // Only the last eight bytes decide, and a record shorter than eight is approved whatever it
  // holds. In the last row the leading 3 and 9 don't count because eight zeros follow them.
  const std::vector<Case> cases{
      {"no record", std::nullopt, true},
      {"an empty record", std::vector<std::uint8_t>{}, true},
      {"7 bytes, none zero", std::vector<std::uint8_t>(7, 0xff), true},
      {"8 zero bytes", std::vector<std::uint8_t>(8, 0), true},
      {"8 bytes, the last not zero", std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}, false},
      {"switched off with a time stamp",
       std::vector<std::uint8_t>{0x03, 0, 0, 0, 0x5c, 0x1d, 0x8e, 0x27, 0x4a, 0x3b, 0xd9, 0x01}, false},
      {"a stamp of one byte, first of the eight", std::vector<std::uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, false},
      {"a flag byte just before the last eight", std::vector<std::uint8_t>{3, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    // The span only points into the record held by cases, which outlives the call.
    const auto record = c.record.transform([](const auto& bytes) { return std::span<const std::uint8_t>(bytes); });
    EXPECT_EQ(approves(record), c.approved) << c.what;
  }
}

}  // namespace
}  // namespace stillwander
