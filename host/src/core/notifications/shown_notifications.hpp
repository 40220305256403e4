#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace stillwander {

// Our notifications that the desktop's notification server is showing, each told apart by the
// unique bus name of the server that numbered it: a server that takes over the well-known name
// numbers afresh, so an id means something only together with the connection that gave it.
// Only the current owner of the name is believed about button presses and closings.
class ShownNotifications {
 public:
  // The well-known name has a new owner (empty: none). Ids numbered by any other server are
  // forgotten.
  void owner_changed(std::string owner);
  // `server` answered a Notify with `id`, however late.
  void shown(std::string server, std::uint32_t id);
  // The server signalled that it closed `id`.
  void closed(std::string_view sender, std::uint32_t id);
  // Whether a press signalled by `sender` is about one of ours on the current server.
  [[nodiscard]] bool is_ours(std::string_view sender, std::uint32_t id) const;
  // The page no longer wants `id` shown: it is forgotten at once, so that a press of it the
  // server signals later does nothing. Answers the server to ask to close it, none when `id` is
  // not one of ours on the current server (never close another program's notification).
  [[nodiscard]] std::optional<std::string> withdraw(std::uint32_t id);

 private:
  using Key = std::pair<std::string, std::uint32_t>;
  std::string owner_;
  std::set<Key> ids_;
};

}  // namespace stillwander
