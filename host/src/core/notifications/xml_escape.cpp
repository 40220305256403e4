/*
 * Swaps a character for its entity only when the caller lists it and the table knows it;
 * everything else is copied.
 */
#include "core/notifications/xml_escape.hpp"

namespace stillwander {

namespace {

std::string_view entity(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return {};
  }
}

}  // namespace

std::string escape_entities(std::string_view text, std::string_view which) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // A listed character without an entity, such as 'a', is copied as it stands, never dropped.
    if (which.find(c) != std::string_view::npos && !entity(c).empty())
      escaped += entity(c);
    else
      escaped += c;
  }
  return escaped;
}

}  // namespace stillwander
