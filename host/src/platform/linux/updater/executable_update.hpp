// The Linux hand-off: the program is one self-contained executable, so an update is the new
// executable itself. It replaces the running one in place, and the program starts it and ends.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/updater/updater_commands.hpp"

namespace stillwander::platform {

class ExecutableUpdate final : public UpdateInstaller {
 public:
  // `executable`: the running program's file. `arguments`: what it was started with, without the
  // program path, for the new one. `before_start`: lets go of what the new instance must be able
  // to take (stores saved, single-instance guard). `not_started`: takes that back when the new
  // version could not be started, since this program then runs on.
  ExecutableUpdate(std::filesystem::path executable, std::vector<std::string> arguments,
                   std::function<void()> before_start, std::function<void()> not_started);

  // Writes `file` (it must be an ELF executable) beside the program under a temporary name,
  // flushed, and renames it over the program, which keeps its permission bits (it runs, so they
  // let it run). Fails, with nothing changed, when the program's folder is not the user's to
  // write (a system-wide install).
  std::expected<void, std::string> install(std::span<const std::uint8_t> file) override;
  // Whether the program's folder is the user's to write.
  bool can_replace_itself() const override;
  // Removes the temporary copy of a new version that an install killed halfway left beside the
  // program. Only for the one instance that may install (the single-instance guard's holder):
  // another could be writing it right now.
  void remove_unfinished_installs() const;
  std::string relaunch() override;

 private:
  std::filesystem::path executable_;
  std::vector<std::string> arguments_;
  std::function<void()> before_start_;
  std::function<void()> not_started_;
};

}  // namespace stillwander::platform
