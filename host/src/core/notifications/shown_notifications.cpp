#include "core/notifications/shown_notifications.hpp"

namespace stillwander {

void ShownNotifications::owner_changed(std::string owner) {
  owner_ = std::move(owner);
  // Answers from the new owner can be taken before its name change is seen: those stay.
  std::erase_if(ids_, [this](const Key& key) { return key.first != owner_; });
}

void ShownNotifications::shown(std::string server, std::uint32_t id) {
  // A late answer from a server that has lost the name is kept until the next change of owner:
  // it never matches a press, since unique names are not given out twice.
  ids_.emplace(std::move(server), id);
}

void ShownNotifications::closed(std::string_view sender, std::uint32_t id) {
  if (sender == owner_) ids_.erase(Key(owner_, id));
}

bool ShownNotifications::is_ours(std::string_view sender, std::uint32_t id) const {
  return !owner_.empty() && sender == owner_ && ids_.contains(Key(owner_, id));
}

std::optional<std::string> ShownNotifications::withdraw(std::uint32_t id) {
  if (!ids_.erase(Key(owner_, id)) || owner_.empty()) return std::nullopt;
  return owner_;
}

}  // namespace stillwander
