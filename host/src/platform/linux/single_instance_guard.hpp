// One instance of the program per user: the first start holds an exclusive lock file and listens
// on a Unix socket beside it, in a folder only the user can enter; a later start finds the lock
// taken, hands its working folder and arguments over through the socket and ends.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "core/store/file_descriptor.hpp"
#include "platform/linux/handoff_server.hpp"

namespace stillwander::platform {

// The first instance's hold. Hand-offs that arrive before serve() wait in the socket's queue.
// Released (socket removed, then lock freed) when this goes away.
class InstanceGuard {
 public:
  InstanceGuard(FileDescriptor lock, FileDescriptor listening, std::filesystem::path socket_path);
  InstanceGuard(InstanceGuard&&) noexcept = default;
  InstanceGuard& operator=(InstanceGuard&&) noexcept = delete;
  ~InstanceGuard();

  // From now on, on the event loop: each hand-off goes to `on_handoff`.
  void serve(HandoffServer::OnHandoff on_handoff);
  // Gives the guard up now rather than at the end (socket removed, then lock freed), so that a
  // program started next, a new version say, becomes the first instance instead of handing over
  // to this one.
  void release();

 private:
  FileDescriptor lock_;  // declared first: freed last
  FileDescriptor listening_;
  std::filesystem::path socket_path_;
  std::unique_ptr<HandoffServer> server_;
};

// This start's hand-off went to the running instance, which has handled it.
struct HandedOver {};
// The guard could not be set up here (say, the runtime folder is unusable); the program runs
// without one rather than not at all.
struct Unguarded {
  std::string reason;
};
using GuardStart = std::variant<InstanceGuard, HandedOver, Unguarded>;

// Claims the guard in `folder` (made private if missing), or hands `handoff_data` to the
// instance that holds it. A start that finds the lock taken but nobody listening yet waits
// briefly; a holder that is gone (it crashed: the lock is free) is taken over. Fails when the
// holder is alive but never answers.
std::expected<GuardStart, std::string> start_single_instance_guard(const std::filesystem::path& folder,
                                                                   std::string_view identifier,
                                                                   std::string_view handoff_data);

}  // namespace stillwander::platform
