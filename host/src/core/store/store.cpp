#include "core/store/store.hpp"

#include <chrono>
#include <utility>
#include <vector>

#include "core/files/durable_file.hpp"
#include "core/log/log.hpp"
#include "core/store/store_file.hpp"
#include "core/text/path_text.hpp"
#include "core/time/utc_time.hpp"

namespace stillwander {

Store::Store(ResourceId id, std::filesystem::path path, StoreEnvironment environment)
    : id_(id), path_(std::move(path)), environment_(environment) {
  // Only this process writes its stores, so a temporary file found now is one that a killed
  // save left behind.
  remove_leftover_temporaries(path_);
  read();
}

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
  read();
}

void Store::read() {
  auto reading = read_store_file(path_);
  cache_ = std::move(reading.cache);
  damage_ = std::move(reading.damage);
  if (damage_)
    log_line("Stillwander: the store " + path_to_utf8(path_) + " could not be read, so it opens empty: " + *damage_);
}

// The user may still want what a damaged file held (one bad byte costs every setting
// otherwise), so the first save after reading one moves it aside rather than replacing it.
std::expected<void, std::string> Store::keep_damaged_file() {
  if (!damage_) return {};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto kept =
      move_aside(path_, "corrupt-" + utc_time_text(std::chrono::duration_cast<std::chrono::milliseconds>(now).count(),
                                                   UtcStyle::kCompactMillis));
  if (!kept) return std::unexpected(kept.error());
  log_line("Stillwander: the unreadable store " + path_to_utf8(path_) + " was kept as " + path_to_utf8(*kept));
  damage_.reset();
  return {};
}

// Never written in place: truncating the file and then writing it would leave a user who loses
// power in between with an empty or half-written preferences file, so the new text goes to a
// temporary file that replaces the old one only once it is complete on disk.
std::expected<void, std::string> Store::save() {
  pending_save_.reset();
  if (auto kept = keep_damaged_file(); !kept) return kept;
  return replace_file_durably(path_, serialize_store(cache_));
}

void Store::save_or_log() {
  if (auto saved = save(); !saved)
    log_line("Stillwander: the store " + path_to_utf8(path_) + " was not saved: " + saved.error());
}

void Store::announce(const std::string& key, const Json& value, bool exists) const {
  environment_.events.emit(
      "store://change",
      Json{{"path", path_to_utf8(path_)}, {"resourceId", id_}, {"key", key}, {"value", value}, {"exists", exists}});
}

// The first change starts the wait, each further change starts it again; replacing the handle
// cancels the earlier timer.
void Store::schedule_save() {
  pending_save_ = environment_.scheduler.schedule(environment_.save_delay, [this] { save_or_log(); });
}

}  // namespace stillwander
