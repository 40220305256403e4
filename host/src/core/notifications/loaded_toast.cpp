/*
 * Parses a toast document and picks out the parts that notify_call later turns into a server call.
 * Only a parse error or a missing <toast> root fails; an absent part further down just leaves its
 * field empty, because pugixml lets lookups on a null node yield null nodes and empty strings.
 */
#include "core/notifications/loaded_toast.hpp"

#include <pugixml.hpp>

namespace stillwander {

namespace {

constexpr std::string_view kSoundPrefix = "ms-winsoundevent:Notification.";

std::unexpected<std::string> failure(std::string_view reason) {
  return std::unexpected(std::string(kToastFailure) + ": " + std::string(reason));
}

}  // namespace

std::expected<LoadedToast, std::string> load_toast(std::string_view document) {
  pugi::xml_document xml;
  const auto parsed = xml.load_buffer(document.data(), document.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return failure(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));

  const pugi::xml_node toast = xml.child("toast");
  if (!toast) return failure("the document has no <toast> root");

  LoadedToast loaded;
  // Anything but "short" counts as long, a missing attribute included.
  loaded.long_duration = std::string_view(toast.attribute("duration").value()) != "short";
  const pugi::xml_node binding = toast.child("visual").child("binding");
  loaded.title = binding.find_child_by_attribute("text", "id", "1").child_value();
  loaded.body = binding.find_child_by_attribute("text", "id", "2").child_value();

  const std::string_view source = toast.child("audio").attribute("src").value();
  // "ms-winsoundevent:Notification.IM" gives "IM"; a source without the prefix leaves the sound
  // empty.
  if (source.starts_with(kSoundPrefix)) loaded.sound = source.substr(kSoundPrefix.size());

  for (const pugi::xml_node action : toast.child("actions").children("action")) {
    loaded.actions.push_back({action.attribute("arguments").value(), action.attribute("content").value()});
  }
  return loaded;
}

}  // namespace stillwander
