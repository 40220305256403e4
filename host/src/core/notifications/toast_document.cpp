#include "core/notifications/toast_document.hpp"

namespace stillwander {

std::string_view toast_sound_name(std::string_view sound) {
  if (sound == "im") return "IM";
  if (sound == "reminder") return "Reminder";
  return "SMS";
}

std::string escape_xml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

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
      document += "<action content='" + escape_xml(button.label) + "' arguments='" + escape_xml(button.action) + "'/>";
    }
    document += "</actions>";
  }
  document += "</toast>";
  return document;
}

}  // namespace stillwander
