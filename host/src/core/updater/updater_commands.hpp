#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>

#include "core/bridge/dispatcher.hpp"
#include "core/config/config.hpp"
#include "core/resources/resources.hpp"
#include "core/threading/main_thread.hpp"
#include "core/threading/worker.hpp"
#include "core/updater/update_availability.hpp"
#include "core/updater/update_check.hpp"
#include "core/updater/update_download.hpp"
#include "core/updater/updater_identity.hpp"

namespace stillwander {

// Puts a verified update in place of the running program and hands over to it.
class UpdateInstaller {
 public:
  virtual ~UpdateInstaller() = default;
  // False where the program is not the user's to replace (a system-wide install).
  virtual bool can_replace_itself() const = 0;
  // On the worker thread. Nothing is changed when it fails.
  virtual std::expected<void, std::string> install(std::span<const std::uint8_t> file) = 0;
  // On the main thread, once installed: ends this process and starts the installed program.
  // Returns, with the reason, only when the new program could not be started.
  virtual std::string relaunch() = 0;
};

// The updater service: checks and downloads run on worker threads of their own, so a check never
// waits behind a download, nor behind another check whose server is slow (up to a few at once);
// downloads run one at a time. Pending updates (found by a check, by resource id) and every
// answer live on the main thread.
class UpdaterService {
 public:
  struct Parts {
    HttpClient& http;  // used on the worker only
    UpdateInstaller& installer;
    MainThread& main_thread;
    Resources& resources;
    config::UpdaterSettings settings;
    UpdaterIdentity identity;
  };
  // Every reference in `parts` must outlive the service.
  explicit UpdaterService(Parts parts);
  // Cancels the transfer under way, so that the end of the program never waits for a server.
  ~UpdaterService();
  UpdaterService(const UpdaterService&) = delete;
  UpdaterService& operator=(const UpdaterService&) = delete;

  // Decided once at the start: neither the build nor the program's folder changes while it runs.
  UpdateAvailability availability() const { return availability_; }
  // Refuses, with the reason, unless the program updates itself; then nothing is ever pending.
  void check(CheckOptions options, Reply reply);
  // `rid` must name a pending update (see has_pending).
  void download_and_install(ResourceId rid, Channel on_event, Reply reply);
  bool has_pending(ResourceId rid) const { return pending_.contains(rid); }

 private:
  Parts parts_;
  UpdateAvailability availability_;
  std::map<ResourceId, PendingUpdate> pending_;
  Liveness liveness_;
  // Last: joined before anything they may touch goes away.
  Worker checks_{3};
  Worker downloads_;
};

// "plugin:updater|availability" -> "self-updating", "package-managed" or "no-channel";
// "plugin:updater|check" {headers?: {name: value}, timeout?: ms, proxy?, target?} -> null, or the
// update's metadata; "plugin:updater|download_and_install" {rid, onEvent} -> progress events on
// the channel, then the hand-off ends the process, or the command fails with the reason.
// `updater` must outlive `dispatcher`.
void register_updater_commands(Dispatcher& dispatcher, UpdaterService& updater);

}  // namespace stillwander
