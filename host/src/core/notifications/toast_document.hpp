#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stillwander {

struct ToastButton {
  std::string label;
  std::string action;
};

// What the page asks `send_custom_notification` to show.
struct ToastRequest {
  std::string title;
  std::string body;
  std::string duration;  // exactly "short" is short; anything else is long
  std::string sound;     // "im", "reminder", anything else is the default sound
  std::vector<ToastButton> buttons;
};

// The sound name the toast schema knows: "IM", "Reminder" or "SMS".
std::string_view toast_sound_name(std::string_view sound);

// The five predefined entities for & < > " and '; every other byte unchanged.
std::string escape_xml(std::string_view text);

// The toast as an XML document in the Windows toast schema. Button labels and action ids are
// escaped like the texts, so no label can break the document; for labels without those five
// characters (every label the program uses) the output is what the schema's examples show.
std::string toast_document(const ToastRequest& request);

}  // namespace stillwander
