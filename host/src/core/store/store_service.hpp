#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/resources/resources.hpp"
#include "core/store/store.hpp"

namespace stillwander {

// The open stores of the process, one per file: every load of a file, by any consumer and any
// number of times, answers the same resource id. Stores live until they are closed or the
// service goes; nothing is saved by the destructor, the owner calls save_all at exit.
class StoreService {
 public:
  static constexpr std::chrono::milliseconds kSaveDelay{100};

  // `folder` holds the store files; `scheduler`, `events` and `resources` must outlive the
  // service. The stores' ids come from `resources`, which closes them through `close`.
  StoreService(std::filesystem::path folder, Scheduler& scheduler, const EventHub& events, Resources& resources,
               std::chrono::milliseconds save_delay = kSaveDelay);
  StoreService(const StoreService&) = delete;
  StoreService& operator=(const StoreService&) = delete;

  // The id of the open store of file `name`, opening it first if needed. Fails only for a name
  // that resolve_store_path refuses (with its text).
  std::expected<ResourceId, std::string> load(std::string_view name);
  // The id of the store of `name` if it is open; nothing is opened.
  std::expected<std::optional<ResourceId>, std::string> find_open(std::string_view name) const;
  Store* find(ResourceId id) const;

  // Saves the store (a failure is logged) and forgets it. False for an unknown id.
  bool close(ResourceId id);
  // Saves every open store, pending change or not; a failed one is logged and skipped.
  void save_all();

 private:
  std::filesystem::path folder_;
  StoreEnvironment environment_;
  std::map<std::filesystem::path, ResourceId> ids_by_path_;
  std::map<ResourceId, std::unique_ptr<Store>> stores_;
  Resources& resources_;
};

}  // namespace stillwander
