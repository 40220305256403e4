#include "core/bridge/args.hpp"

#include <charconv>

namespace stillwander {

namespace {

constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

// The page's client writes a channel as "__CHANNEL__:<id>" with a decimal u32 id; anything
// else (signs, spaces, trailing text, an id past 2^32 - 1) is not a channel.
std::optional<std::uint32_t> parse_channel_id(std::string_view text) {
  if (!text.starts_with(kChannelPrefix)) return std::nullopt;
  // from_chars into an unsigned type takes digits only: no sign, no space, not empty.
  const std::string_view digits = text.substr(kChannelPrefix.size());
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

}  // namespace

std::string command_failure(std::string_view command, std::string_view problem) {
  return "Command " + std::string(command) + ": " + std::string(problem);
}

Channel Args::channel(std::string_view key) const {
  const Json* value = find(key);
  if (!value) fail(key, "is missing");
  const auto id = value->is_string() ? parse_channel_id(value->get_ref<const std::string&>()) : std::nullopt;
  if (!id) fail(key, "must be a channel");
  return Channel(origin_, *id);
}

Args Args::object(std::string_view key, std::string_view not_an_object) const {
  const Json* value = find(key);
  if (!value) fail(key, "is missing");
  if (!value->is_object()) fail(key, not_an_object);
  Args members(command_, *value, origin_, caller_);
  members.place_ = place_ + " `" + std::string(key) + "` member";
  return members;
}

}  // namespace stillwander
