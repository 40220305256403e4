// One instance of the program per user: the first start holds the guard and serves the hand-offs
// of later starts; a later start hands its working folder and arguments over and ends.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "core/single_instance/handoff.hpp"

namespace stillwander {

// The first instance's hold, released when this goes away. Hand-offs that arrive before serve()
// wait for it.
class InstanceGuard {
 public:
  using OnHandoff = std::function<void(const Handoff&)>;

  virtual ~InstanceGuard() = default;

  // From now on, on the event loop: each hand-off goes to `on_handoff`.
  virtual void serve(OnHandoff on_handoff) = 0;
  // Gives the guard up now rather than at the end, so that a program started next, a new
  // version say, becomes the first instance instead of handing over to this one.
  virtual void release() = 0;
  // Takes the guard back after release(), with the hand-offs going where serve() said, for a
  // program that runs on after all (its new version could not be started). Fails when another
  // start has taken the guard meanwhile.
  virtual std::expected<void, std::string> reclaim() = 0;
};

// This start's hand-off went to the running instance, which has handled it.
struct HandedOver {};
// The guard could not be set up here (say, the runtime folder is unusable); the program runs
// without one rather than not at all.
struct Unguarded {
  std::string reason;
};
using GuardStart = std::variant<std::unique_ptr<InstanceGuard>, HandedOver, Unguarded>;

}  // namespace stillwander
