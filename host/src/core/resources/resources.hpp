#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/bridge/dispatcher.hpp"

namespace stillwander {

using ResourceId = std::uint32_t;

// The resource ids of the process. Every service that hands the page something to refer to later
// (a store, a tray icon, a menu) takes its ids from here, so one id never names two things and
// "plugin:resources|close" can find the owner of any id.
class Resources {
 public:
  // Closes `id` if the service owns it and answers whether it did.
  using Closer = std::function<bool(ResourceId)>;

  ResourceId next_id() { return next_id_++; }
  void add_closer(Closer closer) { closers_.push_back(std::move(closer)); }
  // False when no service owns `id`.
  bool close(ResourceId id) const;

 private:
  ResourceId next_id_ = 1;
  std::vector<Closer> closers_;
};

// "plugin:resources|close" {rid} -> null, the resource closed by its owner; fails when no service
// owns `rid`. `resources` must outlive `dispatcher`.
void register_resource_commands(Dispatcher& dispatcher, const Resources& resources);

}  // namespace stillwander
