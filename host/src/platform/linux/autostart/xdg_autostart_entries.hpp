#pragma once

#include <filesystem>
#include <utility>

#include "core/autostart/login_entry_store.hpp"

namespace stillwander::platform {

// Sign-in entries as XDG autostart desktop files: the entry named N is the file "N.desktop" in
// the user's autostart folder, which every freedesktop session reads at sign-in.
class XdgAutostartEntries final : public LoginEntryStore {
 public:
  // `folder`: the user's autostart folder ($XDG_CONFIG_HOME/autostart); made when first needed.
  explicit XdgAutostartEntries(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Crash-safe, like the store files: the old entry or the new one, never half of it.
  std::expected<void, std::string> write(const LaunchEntry& entry) override;
  std::expected<void, std::string> remove(const std::string& name) override;
  std::expected<LoginEntryState, std::string> read(const std::string& name) const override;

 private:
  std::filesystem::path file_of(const std::string& name) const { return folder_ / (name + ".desktop"); }

  std::filesystem::path folder_;
};

}  // namespace stillwander::platform
