#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/bridge/event_hub.hpp"
#include "core/bridge/json.hpp"
#include "core/resources/resources.hpp"
#include "core/threading/scheduler.hpp"

namespace stillwander {

// What every store of one service shares.
struct StoreEnvironment {
  Scheduler& scheduler;
  const EventHub& events;
  std::chrono::milliseconds save_delay;
};

// One open store file: the whole content in memory, written back a moment after the last change
// (a burst of changes costs one write, carrying the cache as it is when the write happens).
// Every set, and every removal of a key that was there, is announced as "store://change".
// Everything runs on the event-loop thread, timer included, so there are no locks.
class Store {
 public:
  // Reads the file (see read_store_file for what an unreadable one gives) after removing the
  // temporary files of saves that were cut short.
  Store(ResourceId id, std::filesystem::path path, StoreEnvironment environment);
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  ResourceId id() const { return id_; }
  const std::filesystem::path& path() const { return path_; }
  // Always a JSON object: key -> value.
  const Json& cache() const { return cache_; }
  const Json* find(const std::string& key) const;
  bool save_pending() const { return pending_save_ != nullptr; }

  void set(const std::string& key, Json value);
  // Whether the key was there.
  bool remove(const std::string& key);
  void clear();
  // The file's content again, dropping unsaved changes (and their pending save).
  void reload();

  // Writes now; a pending timed save is cancelled. A file that was there but could not be read
  // is first moved aside as "<name>.corrupt-<UTC time>", so the save never destroys it.
  std::expected<void, std::string> save();
  // For saves nobody waits for (timer, exit, close): a failure is logged.
  void save_or_log();

 private:
  void read();
  std::expected<void, std::string> keep_damaged_file();
  void announce(const std::string& key, const Json& value, bool exists) const;
  void schedule_save();

  ResourceId id_;
  std::filesystem::path path_;
  StoreEnvironment environment_;
  Json cache_;
  std::optional<std::string> damage_;  // why the file on disk could not be read, until it is kept
  std::unique_ptr<Scheduler::Pending> pending_save_;
};

}  // namespace stillwander
