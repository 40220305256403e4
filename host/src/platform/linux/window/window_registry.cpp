/*
 * Owns the windows and takes them through two stages. A window lives in the map from open until
 * its destroy callback calls retire, which moves it to a waiting list; an idle callback on the
 * main loop then frees it.
 */
#include "platform/linux/window/window_registry.hpp"

#include <stdexcept>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

WindowRegistry::WindowRegistry(std::function<void()> on_last_window_gone)
    : on_last_window_gone_(std::move(on_last_window_gone)) {}

WebWindow& WindowRegistry::open(const config::WindowConfig& config, const RgbaImage& icon, WindowServices services) {
  const std::string label(config.label);
  // Checked before the window is built, since emplace would drop a second one with the same label.
  if (open_.contains(label)) throw std::runtime_error("a window labelled \"" + label + "\" already exists");
  auto window = std::make_unique<WebWindow>(config, icon, services, [this](WebWindow& gone) { retire(gone.label()); });
  return *open_.emplace(label, std::move(window)).first->second;
}

WebWindow* WindowRegistry::find(std::string_view label) const {
  auto it = open_.find(label);
  return it == open_.end() ? nullptr : it->second.get();
}

std::vector<std::string> WindowRegistry::labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, window] : open_) labels.push_back(label);
  return labels;
}

void WindowRegistry::destroy_all() {
  // With no window there is no destroy callback to report the end, so it is reported here.
  if (open_.empty()) {
    on_last_window_gone_();
    return;
  }
  // Each destroy changes the map, so destroy from a copy of the labels.
  for (const auto& label : labels())
    if (WebWindow* window = find(label)) gtk_widget_destroy(GTK_WIDGET(window->gtk_window()));
}

void WindowRegistry::retire(const std::string& label) {
  auto node = open_.extract(label);
  if (node.empty()) return;
  // Moved, not freed: the call comes from this very window, and `label` refers to a string inside
  // it.
  retired_.push_back(std::move(node.mapped()));
  // One pending idle callback serves all windows retired before it runs.
  if (!release_source_) release_source_ = SourceId(g_idle_add(release_retired, this));
  if (open_.empty()) on_last_window_gone_();
}

gboolean WindowRegistry::release_retired(gpointer self) noexcept {
  auto* registry = static_cast<WindowRegistry*>(self);
  // Forgotten first, because returning G_SOURCE_REMOVE already ends the source.
  registry->release_source_.ended();
  guarded("releasing destroyed windows", [&] { registry->retired_.clear(); });
  return G_SOURCE_REMOVE;
}

}  // namespace stillwander::platform
