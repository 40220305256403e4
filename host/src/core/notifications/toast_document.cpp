/*
 * Writes a toast request as the XML document that load_toast reads. Title, body, labels and
 * actions are escaped on the way in, while duration and sound are first narrowed to a few fixed
 * words and so need no escaping.
 */
#include "core/notifications/toast_document.hpp"

#include "core/notifications/xml_escape.hpp"

namespace stillwander {

// The match is exact and in lower case: "im" gives "IM", but "Im" or an empty name gives "SMS".
std::string_view toast_sound_name(std::string_view sound) {
  if (sound == "im") return "IM";
  if (sound == "reminder") return "Reminder";
  return "SMS";
}

std::string escape_xml(std::string_view text) { return escape_entities(text, "&<>\"'"); }

std::string toast_document(const ToastRequest& request) {
  const std::string_view duration = request.duration == "short" ? "short" : "long";
  std::string document;
  document += "<toast duration=\"" + std::string(duration) + "\">";
  document += "<visual><binding template=\"ToastGeneric\">";
  document += "<text id=\"1\">" + escape_xml(request.title) + "</text>";
  document += "<text id=\"2\">" + escape_xml(request.body) + "</text>";
  document += "</binding></visual>";
  document += "<audio src=\"ms-winsoundevent:Notification." + std::string(toast_sound_name(request.sound)) + "\"/>";
  if (!request.buttons.empty()) {
    document += "<actions>";
    for (const auto& button : request.buttons) {
      // These attributes stand in single quotes, so an apostrophe in a label would end the value
      // early if escape_xml left it alone.
      document += "<action content='" + escape_xml(button.label) + "' arguments='" + escape_xml(button.action) + "'/>";
    }
    document += "</actions>";
  }
  document += "</toast>";
  return document;
}

}  // namespace stillwander
