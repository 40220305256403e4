/*
 * Keeps two maps in step, from path to id and from id to store: load adds to both and close
 * removes from both. The path map is what makes repeated loads share one store.
 */
#include "core/store/store_service.hpp"

#include <utility>

#include "core/store/store_path.hpp"

namespace stillwander {

StoreService::StoreService(std::filesystem::path folder, Scheduler& scheduler, const EventHub& events,
                           Resources& resources, std::chrono::milliseconds save_delay)
    : folder_(std::move(folder)), environment_{scheduler, events, save_delay}, resources_(resources) {
  // The closer holds `this`, so the service must be alive whenever it is called.
  resources_.add_closer([this](ResourceId id) { return close(id); });
}

std::expected<ResourceId, std::string> StoreService::load(std::string_view name) {
  auto path = resolve_store_path(folder_, name);
  if (!path) return std::unexpected(std::move(path.error()));
  // A second store on the same file would have its own cache, and each save would overwrite the
  // other's changes.
  if (const auto open = ids_by_path_.find(*path); open != ids_by_path_.end()) return open->second;

  const ResourceId id = resources_.next_id();
  // The store takes its copy of the path before the next line moves it away.
  stores_.emplace(id, std::make_unique<Store>(id, *path, environment_));
  ids_by_path_.emplace(std::move(*path), id);
  return id;
}

std::expected<std::optional<ResourceId>, std::string> StoreService::find_open(std::string_view name) const {
  const auto path = resolve_store_path(folder_, name);
  if (!path) return std::unexpected(path.error());
  const auto open = ids_by_path_.find(*path);
  return open == ids_by_path_.end() ? std::nullopt : std::optional(open->second);
}

// The pointer is good only until the store is closed.
Store* StoreService::find(ResourceId id) const {
  const auto store = stores_.find(id);
  return store == stores_.end() ? nullptr : store->second.get();
}

bool StoreService::close(ResourceId id) {
  const auto store = stores_.find(id);
  if (store == stores_.end()) return false;
  store->second->save_or_log();
  // path() refers into the store, so this entry has to go before the store itself is erased.
  ids_by_path_.erase(store->second->path());
  stores_.erase(store);
  return true;
}

void StoreService::save_all() {
  for (const auto& [id, store] : stores_) store->save_or_log();
}

}  // namespace stillwander
