// The command lines that hand an update to a Windows installer. The Linux build never runs
// them, but releases for Windows rely on their exact form, so they live here and are tested.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stillwander {

enum class WindowsInstallMode { basic_ui, quiet, passive };  // passive unless configured

struct WindowsCommand {
  std::string program;
  std::string arguments;  // joined with single spaces
};

// The installer restarts the program (/R) with what follows /ARGS.
WindowsCommand exe_installer_command(std::string_view installer_path, WindowsInstallMode mode,
                                     const std::vector<std::string>& current_args,
                                     const std::vector<std::string>& installer_args);

// msiexec from %SYSTEMROOT%\System32 (plain "msiexec.exe" when the variable is unset); the
// package restarts the program with LAUNCHAPPARGS.
WindowsCommand msi_installer_command(std::string_view package_path, WindowsInstallMode mode,
                                     const std::vector<std::string>& current_args,
                                     const std::vector<std::string>& installer_args,
                                     const std::optional<std::string>& system_root);

// One argument as it stands inside LAUNCHAPPARGS="…": unchanged when it has no space and no
// quotation mark, else quoted for the restarted program's command line with every quotation
// mark doubled, since the property value is itself quoted.
std::string launch_app_argument(std::string_view argument);

}  // namespace stillwander
