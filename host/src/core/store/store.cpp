#include "core/store/store.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/store/durable_file.hpp"
#include "core/store/store_file.hpp"

namespace stillwander {

Store::Store(ResourceId id, std::filesystem::path path, StoreEnvironment environment)
    : id_(id), path_(std::move(path)), environment_(environment), cache_(read_store_file(path_)) {}

const Json* Store::find(const std::string& key) const {
  const auto member = cache_.find(key);
  return member == cache_.end() ? nullptr : &*member;
}

void Store::set(const std::string& key, Json value) {
  cache_[key] = std::move(value);
  announce(key, cache_[key], true);
  schedule_save();
}

bool Store::remove(const std::string& key) {
  if (cache_.erase(key) == 0) return false;
  announce(key, nullptr, false);
  schedule_save();
  return true;
}

void Store::clear() {
  if (cache_.empty()) return;
  std::vector<std::string> removed;
  for (const auto& [key, value] : cache_.items()) removed.push_back(key);
  cache_ = Json::object();
  for (const auto& key : removed) announce(key, nullptr, false);
  schedule_save();
}

void Store::reload() {
  pending_save_.reset();
  cache_ = read_store_file(path_);
}

// Never written in place: truncating the file and then writing it would leave a user who loses
// power in between with an empty or half-written preferences file, so the new text goes to a
// temporary file that replaces the old one only once it is complete on disk.
std::expected<void, std::string> Store::save() {
  pending_save_.reset();
  return replace_file_durably(path_, serialize_store(cache_));
}

void Store::save_or_log() {
  if (auto saved = save(); !saved)
    std::fprintf(stderr, "Stillwander: the store %s was not saved: %s\n", path_.c_str(), saved.error().c_str());
}

void Store::announce(const std::string& key, const Json& value, bool exists) const {
  environment_.events.emit("store://change", Json{{"path", path_.string()},
                                                  {"resourceId", id_},
                                                  {"key", key},
                                                  {"value", value},
                                                  {"exists", exists}});
}

// The first change starts the wait, each further change starts it again; replacing the handle
// cancels the earlier timer.
void Store::schedule_save() {
  pending_save_ = environment_.scheduler.schedule(environment_.save_delay, [this] { save_or_log(); });
}

}  // namespace stillwander
