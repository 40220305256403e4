#pragma once

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bridge/message_sink.hpp"
#include "core/resources/resources.hpp"
#include "core/threading/main_thread.hpp"
#include "core/tray/tooltip_countdown.hpp"
#include "core/tray/tray_host.hpp"

namespace stillwander {

// Which argument of a call named something that is not open, and what is wrong with it.
struct ArgumentProblem {
  std::string key;
  std::string problem;
};

// The tray icons and menus the page made, each named by a resource id. A menu is only a list of
// entries and the channel its choices go to until it is set on a tray; the tray keeps its own
// copy, so closing a menu never empties a tray's menu.

class TrayService {
 public:
  // `host`, `resources` and `scheduler` must outlive the service. The ids come from `resources`,
  // which closes them through `close`; `now` is the monotonic clock of tooltip countdowns.
  TrayService(TrayHost& host, Resources& resources, Scheduler& scheduler, TooltipCountdown::Clock now);

  ResourceId add_menu(std::vector<MenuEntry> entries, Channel on_choice);
  // Makes a tray and answers its id, or the host's failure. `events` receives
  // {"type": "DoubleClick"} when the user activates the icon itself.
  std::expected<ResourceId, std::string> add_tray(const TrayOptions& options, Channel events);

  // Each fails when `tray` (the call's "rid") or `menu` names nothing open.
  std::expected<void, ArgumentProblem> set_menu(ResourceId tray, ResourceId menu);
  // A tooltip set either way replaces the tray's countdown, if it has one.
  std::expected<void, ArgumentProblem> set_tooltip(ResourceId tray, const std::string& text);
  std::expected<void, ArgumentProblem> set_tooltip_countdown(ResourceId tray, CountdownTooltip tooltip);
  std::expected<void, ArgumentProblem> set_title(ResourceId tray, const std::string& title);

  // Removes a tray (its icon goes away) or forgets a menu; false when the id names neither.
  bool close(ResourceId id);

 private:
  struct Menu {
    std::vector<MenuEntry> entries;
    Channel on_choice;
  };

  std::expected<TrayIcon*, ArgumentProblem> tray(ResourceId id) const;

  TrayHost& host_;
  std::map<ResourceId, Menu> menus_;
  std::map<ResourceId, std::unique_ptr<TrayIcon>> trays_;
  // Each shows on its tray's icon, so it goes before the icon does.
  std::map<ResourceId, std::unique_ptr<TooltipCountdown>> countdowns_;
  Scheduler& scheduler_;
  TooltipCountdown::Clock now_;
  Resources& resources_;
};

}  // namespace stillwander
