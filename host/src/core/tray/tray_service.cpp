/*
 * Keeps the page's trays, menus and running countdowns in three maps keyed by resource id. A
 * countdown is stored under its tray's id and draws on that tray's icon through a plain pointer,
 * so it has to be destroyed before the icon. The setters look the tray up first and change nothing
 * when it is not open.
 */
#include "core/tray/tray_service.hpp"

#include <utility>

namespace stillwander {

TrayService::TrayService(TrayHost& host, Resources& resources, Scheduler& scheduler, TooltipCountdown::Clock now)
    : host_(host), scheduler_(scheduler), now_(std::move(now)), resources_(resources) {
  // The closer holds `this`, so the service must stay at one address while `resources_` can call
  // it.
  resources_.add_closer([this](ResourceId id) { return close(id); });
}

ResourceId TrayService::add_menu(std::vector<MenuEntry> entries, Channel on_choice) {
  const ResourceId id = resources_.next_id();
  menus_.emplace(id, Menu{std::move(entries), std::move(on_choice)});
  return id;
}

std::expected<ResourceId, std::string> TrayService::add_tray(const TrayOptions& options, Channel events) {
  auto icon = host_.create(options, [events = std::move(events)] { events.send(Json{{"type", "DoubleClick"}}); });
  if (!icon) return std::unexpected(icon.error());
  // Taken only once the host has made the icon, so a failure uses up no id.
  const ResourceId id = resources_.next_id();
  trays_.emplace(id, std::move(*icon));
  return id;
}

std::expected<void, ArgumentProblem> TrayService::set_menu(ResourceId tray_id, ResourceId menu_id) {
  auto icon = tray(tray_id);
  if (!icon) return std::unexpected(icon.error());
  // Looked up after the tray: when both ids are stale, the problem names "rid".
  auto menu = menus_.find(menu_id);
  if (menu == menus_.end())
    return std::unexpected(ArgumentProblem{"menu", "names no open menu (" + std::to_string(menu_id) + ")"});
  (*icon)->set_menu(menu->second.entries, [channel = menu->second.on_choice](const std::string& entry) {
    // Sends through the captured copy of the channel, not through `menus_`, so a choice still goes
    // out after the menu was closed.
    channel.send(Json{{"id", entry}});
  });
  return {};
}

std::expected<void, ArgumentProblem> TrayService::set_tooltip(ResourceId tray_id, const std::string& text) {
  auto icon = tray(tray_id);
  if (!icon) return std::unexpected(icon.error());
  // Comes before the new text, or the countdown's next tick would write over it. Without a
  // countdown this does nothing.
  countdowns_.erase(tray_id);
  (*icon)->set_tooltip(text);
  return {};
}

std::expected<void, ArgumentProblem> TrayService::set_tooltip_countdown(ResourceId tray_id, CountdownTooltip tooltip) {
  auto icon = tray(tray_id);
  if (!icon) return std::unexpected(icon.error());
  // Needed because emplace leaves an existing key alone: without it the old countdown would run on
  // and the new one would be dropped.
  countdowns_.erase(tray_id);
  countdowns_.emplace(tray_id, std::make_unique<TooltipCountdown>(
                                   scheduler_, now_, std::move(tooltip),
                                   [shown = *icon](const std::string& text) { shown->set_tooltip(text); }));
  return {};
}

std::expected<void, ArgumentProblem> TrayService::set_title(ResourceId tray_id, const std::string& title) {
  auto icon = tray(tray_id);
  if (!icon) return std::unexpected(icon.error());
  (*icon)->set_title(title);
  return {};
}

bool TrayService::close(ResourceId id) {
  // The countdown goes first because it still points at the icon erased next.
  countdowns_.erase(id);
  // `+` rather than `||`, so both maps are always tried.
  return trays_.erase(id) + menus_.erase(id) > 0;
}

std::expected<TrayIcon*, ArgumentProblem> TrayService::tray(ResourceId id) const {
  auto found = trays_.find(id);
  if (found == trays_.end())
    return std::unexpected(ArgumentProblem{"rid", "names no open tray (" + std::to_string(id) + ")"});
  // Only borrowed: the pointer holds until the tray is closed.
  return found->second.get();
}

}  // namespace stillwander
