/*
 * Produces and reads the text of an autostart entry, without touching the disk itself.
 * desktop_entry_text joins fixed keys with the configured names and the command escaped by
 * exec_value. read_desktop_entry goes through the text once, line by line, and reduces it to the
 * two flags of LoginEntryState.
 */
#include "core/autostart/desktop_entry.hpp"

#include <optional>

#include "core/autostart/exec_value.hpp"
#include "core/config/config.hpp"

namespace stillwander {

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kSpaces = " \t";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// A boolean as GLib's key files read it; anything else reads as the key's default.
std::optional<bool> boolean(std::string_view value) {
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  return std::nullopt;
}

}  // namespace

std::string desktop_entry_text(const LaunchEntry& entry) {
  return std::string(kGroup) +
         "\n"
         "Type=Application\n"
         "Name=" +
         entry.name +
         "\n"
         "Comment=" +
         std::string(config::kDescription) +
         "\n"
         "Exec=" +
         exec_value(entry) +
         "\n"
         "Icon=" +
         std::string(config::kIdentifier) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

LoginEntryState read_desktop_entry(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from a Windows editor
  bool in_group = false;
  bool has_exec = false;
  bool hidden = false;
  bool switched_on = true;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // On a last line without a newline, end is npos: the line is the whole rest, and emptying the
    // text here ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trimmed(line);

    if (line.starts_with('[')) {
      // The header must match exactly, case included; a second [Desktop Entry] header opens the
      // group again.
      in_group = line == kGroup;
      continue;
    }
    const auto equals = line.find('=');
    if (!in_group || line.starts_with('#') || equals == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (key == "Exec") {
      has_exec = true;
    } else if (key == "Hidden") {
      // An unreadable value resets to the default rather than keeping an earlier one: Hidden=true
      // followed by Hidden=yes ends as false.
      hidden = boolean(value).value_or(false);
    } else if (key == "X-GNOME-Autostart-enabled") {
      switched_on = boolean(value).value_or(true);
    }
  }
  // Empty text gives registered false and approved true, the same as a default LoginEntryState.
  return {.registered = has_exec, .approved = !hidden && switched_on};
}

}  // namespace stillwander
