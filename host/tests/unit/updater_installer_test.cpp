/*
 * These tests cover the two steps of starting an installer: telling its kind from the leading
 * bytes of the file, and composing the Windows program path and argument string. They are plain
 * tables of input and exact expected output, with nothing launched. The exact text matters because
 * the arguments are handed over as one string, where order and quoting decide how the installer
 * splits them.
 */
#include <gtest/gtest.h>

#include "core/updater/installer_kind.hpp"
#include "core/updater/windows_installer_command.hpp"

namespace stillwander {
namespace {

TEST(InstallerKind, TellsTheKindByTheFirstBytes) {
  using Bytes = std::vector<std::uint8_t>;
  // Near misses sit beside the matches. Two bytes settle an exe, but an msi needs its full
  // eight-byte mark, so seven bytes give nothing. A zip may start with "PK00" only if a 03 04
  // header follows; the same prefix before 05 06 is not recognised. Short and empty input must
  // give nullopt without reading past the end.
  const std::pair<Bytes, std::optional<InstallerKind>> cases[] = {
      {{'P', 'K', 0x03, 0x04, 0x14}, InstallerKind::zip},
      {{'P', 'K', 0x05, 0x06}, InstallerKind::zip},
      {{'P', 'K', 0x07, 0x08}, InstallerKind::zip},
      {{'P', 'K', '0', '0', 'P', 'K', 0x03, 0x04}, InstallerKind::zip},
      {{'P', 'K', '0', '0', 'P', 'K', 0x05, 0x06}, std::nullopt},
      {{'P', 'K', 0x03}, std::nullopt},
      {{'P', 'K', 0x01, 0x02}, std::nullopt},
      {{'M', 'Z', 0x90, 0x00}, InstallerKind::exe},
      {{'M', 'Z'}, InstallerKind::exe},
      {{'M'}, std::nullopt},
      {{'m', 'z'}, std::nullopt},
      {{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0x00}, InstallerKind::msi},
      {{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A}, std::nullopt},
      {{0x7F, 'E', 'L', 'F', 0x02, 0x01}, InstallerKind::elf},
      {{0x7F, 'E', 'L'}, std::nullopt},
      {{'#', '!', '/', 'b', 'i', 'n'}, std::nullopt},
      {{}, std::nullopt},
  };
  // The row index is printed on failure because the byte vectors are hard to tell apart.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(installer_kind(cases[i].first), cases[i].second) << i;
}

TEST(WindowsInstallerCommand, RunsAnExecutableInstallerWithTheCurrentArguments) {
  const std::vector<std::string> current = {"--minimized", "C:\\My Files"};
  // The order is mode switches, /UPDATE, /ARGS with the current arguments, then the extra
  // installer arguments. basic_ui adds no mode switch, so its string begins with /UPDATE.
  const std::tuple<WindowsInstallMode, std::vector<std::string>, std::string> cases[] = {
      {WindowsInstallMode::passive, {}, "/P /R /UPDATE /ARGS --minimized C:\\My Files"},
      {WindowsInstallMode::quiet, {"/D=C:\\Apps"}, "/S /R /UPDATE /ARGS --minimized C:\\My Files /D=C:\\Apps"},
      {WindowsInstallMode::basic_ui, {"/x", "/y"}, "/UPDATE /ARGS --minimized C:\\My Files /x /y"},
  };
  for (const auto& [mode, installer_args, arguments] : cases) {
    const WindowsCommand command =
        exe_installer_command("C:\\Temp\\u\\Stillwander-installer.exe", mode, current, installer_args);
    EXPECT_EQ(command.program, "C:\\Temp\\u\\Stillwander-installer.exe");
    EXPECT_EQ(command.arguments, arguments);
  }
  EXPECT_EQ(exe_installer_command("i.exe", WindowsInstallMode::passive, {}, {}).arguments, "/P /R /UPDATE /ARGS");
}

TEST(WindowsInstallerCommand, RunsMsiexecFromTheSystemFolder) {
  const std::vector<std::string> current = {"--flag", "two words"};
  // The third column of input to output is the program: with a system root the full System32 path
  // is built, and without one the bare name "msiexec.exe" is used.
  const std::tuple<WindowsInstallMode, std::optional<std::string>, std::string, std::string> cases[] = {
      {WindowsInstallMode::passive, "C:\\Windows", "C:\\Windows\\System32\\msiexec.exe",
       "/i C:\\Temp\\p.msi /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"--flag \"\"two words\"\"\""},
      {WindowsInstallMode::quiet, std::nullopt, "msiexec.exe",
       "/i C:\\Temp\\p.msi /quiet /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"--flag \"\"two words\"\"\""},
      {WindowsInstallMode::basic_ui, "D:\\WINNT", "D:\\WINNT\\System32\\msiexec.exe",
       "/i C:\\Temp\\p.msi /qb+ /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"--flag \"\"two words\"\"\""},
  };
  for (const auto& [mode, system_root, program, arguments] : cases) {
    const WindowsCommand command = msi_installer_command("C:\\Temp\\p.msi", mode, current, {}, system_root);
    EXPECT_EQ(command.program, program);
    EXPECT_EQ(command.arguments, arguments);
  }
  // Extra installer arguments go before AUTOLAUNCHAPP, and with no current arguments LAUNCHAPPARGS
  // is still written, as an empty quoted value.
  EXPECT_EQ(
      msi_installer_command("p.msi", WindowsInstallMode::passive, {}, {"ALLUSERS=1", "/l*v log.txt"}, {}).arguments,
      "/i p.msi /passive /promptrestart ALLUSERS=1 /l*v log.txt AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");
}

TEST(WindowsInstallerCommand, QuotesLaunchArgumentsSoTheyArriveIntact) {
  // The argument passes through two layers, since it sits inside the quoted LAUNCHAPPARGS value.
  // First, text that is empty or holds a space or quote is wrapped in quotes, with inner quotes
  // escaped by a backslash: a"b becomes "a\"b". Then every quote is doubled, giving ""a\""b"".
  // Backslashes directly before a quote are doubled as well, so the one ending "C:\My Files\"
  // cannot escape the closing quote.
  const std::pair<std::string, std::string> cases[] = {
      {"--minimized", "--minimized"},
      {"C:\\path\\file", "C:\\path\\file"},
      {"", "\"\"\"\""},
      {"two words", "\"\"two words\"\""},
      {"say \"hi\"", "\"\"say \\\"\"hi\\\"\"\"\""},
      {"a\"b", "\"\"a\\\"\"b\"\""},
      {"C:\\My Files\\", "\"\"C:\\My Files\\\\\"\""},
      {"x\\\"y", "\"\"x\\\\\\\"\"y\"\""},
  };
  for (const auto& [argument, written] : cases) EXPECT_EQ(launch_app_argument(argument), written) << argument;
}

}  // namespace
}  // namespace stillwander
