// One instance of the program per user: the first start holds an exclusive lock file and listens
// on a Unix socket beside it, in a folder only the user can enter; a later start finds the lock
// taken, hands its working folder and arguments over through the socket and ends.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/posix/file_descriptor.hpp"
#include "core/single_instance/instance_guard.hpp"
#include "platform/linux/single_instance/handoff_server.hpp"

namespace stillwander::platform {

// The first instance's hold: the lock file and the listening socket. Hand-offs that arrive
// before serve() wait in the socket's queue. Released (socket removed, then lock freed) when
// this goes away.
class LockFileInstanceGuard final : public InstanceGuard {
 public:
  LockFileInstanceGuard(FileDescriptor lock, FileDescriptor listening, std::filesystem::path lock_path,
                        std::filesystem::path socket_path);
  LockFileInstanceGuard(const LockFileInstanceGuard&) = delete;
  LockFileInstanceGuard& operator=(const LockFileInstanceGuard&) = delete;
  ~LockFileInstanceGuard() override;

  void serve(OnHandoff on_handoff) override;
  void release() override;
  // Fails when another start has taken the lock meanwhile, or the socket cannot be made again.
  std::expected<void, std::string> reclaim() override;

 private:
  FileDescriptor lock_;  // declared first: freed last
  FileDescriptor listening_;
  std::filesystem::path lock_path_;
  std::filesystem::path socket_path_;
  OnHandoff on_handoff_;
  std::unique_ptr<HandoffServer> server_;
};

// Claims the guard in `folder`, or hands `handoff_data` to the instance that holds it. The folder
// is made, or closed to other users when it is the user's but open to them; one that is a link
// or another user's leaves the program unguarded. A start that finds the lock taken but nobody
// listening yet waits briefly; a holder that is gone (it crashed: the lock is free) is taken
// over, and whatever is at the socket's path replaced. Fails when the holder is alive but never
// answers.
std::expected<GuardStart, std::string> start_single_instance_guard(const std::filesystem::path& folder,
                                                                   std::string_view identifier,
                                                                   std::string_view handoff_data);

}  // namespace stillwander::platform
