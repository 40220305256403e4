/*
 * Builds the program path and the single argument string that start a Windows installer, without
 * running anything. Both builders collect arguments in a list, in the order the installer reads
 * them, and join it at the end. The MSI path first passes each of the program's own arguments
 * through two layers of quoting, as they travel inside a quoted property.
 */
#include "core/updater/windows_installer_command.hpp"

namespace stillwander {
namespace {

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : " ") + parts[i];
  return text;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// How the restarted program's C runtime splits its command line: backslashes only escape when
// they precede a quotation mark.
std::string quoted_for_command_line(std::string_view argument) {
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows their meaning. Before a quotation
    // mark they are doubled and one more escapes the mark, so one backslash becomes three; before
    // any other character they are copied as they are.
    text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  // A trailing run is doubled, or its last backslash would escape the closing quotation mark.
  text.append(backslashes * 2, '\\');
  return text + "\"";
}

}  // namespace

WindowsCommand exe_installer_command(std::string_view installer_path, WindowsInstallMode mode,
                                     const std::vector<std::string>& current_args,
                                     const std::vector<std::string>& installer_args) {
  std::vector<std::string> args;
  // The basic_ui mode matches neither line, so its list starts at /UPDATE and has no /R.
  if (mode == WindowsInstallMode::passive) args = {"/P", "/R"};
  if (mode == WindowsInstallMode::quiet) args = {"/S", "/R"};
  append(args, {"/UPDATE", "/ARGS"});
  append(args, current_args);
  append(args, installer_args);
  return {std::string(installer_path), joined(args)};
}

WindowsCommand msi_installer_command(std::string_view package_path, WindowsInstallMode mode,
                                     const std::vector<std::string>& current_args,
                                     const std::vector<std::string>& installer_args,
                                     const std::optional<std::string>& system_root) {
  const char* const mode_arg = mode == WindowsInstallMode::passive ? "/passive"
                               : mode == WindowsInstallMode::quiet ? "/quiet"
                                                                   : "/qb+";
  std::vector<std::string> args = {"/i", std::string(package_path), mode_arg, "/promptrestart"};
  append(args, installer_args);
  std::vector<std::string> launch_args;
  for (const std::string& arg : current_args) launch_args.push_back(launch_app_argument(arg));
  // The outer quotation marks keep the joined arguments together as one property value; without
  // arguments the value is an empty pair of marks.
  append(args, {"AUTOLAUNCHAPP=True", "LAUNCHAPPARGS=\"" + joined(launch_args) + "\""});
  return {system_root ? *system_root + "\\System32\\msiexec.exe" : "msiexec.exe", joined(args)};
}

std::string launch_app_argument(std::string_view argument) {
  // An empty argument must not take this short way, since it would vanish when joined. It is
  // quoted to two marks, which are then doubled to four.
  if (!argument.empty() && argument.find_first_of(" \"") == std::string_view::npos) return std::string(argument);
  std::string doubled;
  // Doubling comes after the command-line quoting, so the added marks are doubled too: my file
  // becomes ""my file"".
  for (const char c : quoted_for_command_line(argument)) doubled += c == '"' ? "\"\"" : std::string(1, c);
  return doubled;
}

}  // namespace stillwander
