#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stillwander {

// One entry of a tray menu: what the page calls it and what the user reads.
struct MenuEntry {
  std::string id;
  std::string text;

  bool operator==(const MenuEntry&) const = default;
};

// What a new tray icon starts with. The picture is always the program's own icon; `with_icon`
// only says whether the page asked for one.
struct TrayOptions {
  std::string title;
  bool with_icon = true;
};

// One icon in the desktop's tray, as the platform shows it. Destroying it removes the icon.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Replaces the whole menu; choosing an entry calls `on_choice` with the entry's id.
  virtual void set_menu(const std::vector<MenuEntry>& entries, std::function<void(const std::string&)> on_choice) = 0;
  // The short text a desktop shows beside or over the icon (the countdown).
  virtual void set_tooltip(const std::string& text) = 0;
  virtual void set_title(const std::string& title) = 0;
};

// Makes tray icons. An icon is made whether or not the desktop shows a tray at the moment: a panel
// often starts after the program at login, or restarts, and the icon goes into whichever tray
// there is from then on. Whether a close hides the window is decided when the close comes, by
// whether a tray is there then, so no window hides behind an icon nobody can see.
class TrayHost {
 public:
  virtual ~TrayHost() = default;
  // Fails with a text the page can show when the icon cannot be made at all.
  // `on_activate` runs when the user activates the icon itself rather than a menu entry.
  virtual std::expected<std::unique_ptr<TrayIcon>, std::string> create(const TrayOptions& options,
                                                                       std::function<void()> on_activate) = 0;
};

}  // namespace stillwander
