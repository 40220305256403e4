#include "core/bridge/event_hub.hpp"

#include <vector>

namespace stillwander {

// A window is attached when its page starts loading; a new page starts with no listeners, so a
// listener of the page before a reload never holds an event (a close request, say) for nobody.
void EventHub::attach(std::string window_label, std::weak_ptr<MessageSink> sink) {
  windows_[std::move(window_label)] = Window{std::move(sink), {}};
}

void EventHub::detach(std::string_view window_label) {
  if (const auto window = windows_.find(window_label); window != windows_.end()) {
    windows_.erase(window);
  }
}

void EventHub::listen(std::string_view window_label, std::string event) {
  auto window = windows_.find(window_label);
  if (window == windows_.end()) window = windows_.emplace(std::string(window_label), Window{}).first;
  window->second.events.insert(std::move(event));
}

void EventHub::unlisten(std::string_view window_label, std::string_view event) {
  const auto window = windows_.find(window_label);
  if (window == windows_.end()) return;
  if (const auto found = window->second.events.find(event); found != window->second.events.end()) {
    window->second.events.erase(found);
  }
}

bool EventHub::has_listener(std::string_view window_label, std::string_view event) const {
  const auto window = windows_.find(window_label);
  return window != windows_.end() && window->second.events.contains(event);
}

void EventHub::emit(const std::string& event, const Json& payload) const {
  if (!main_thread_.is_current()) {
    return main_thread_.post(liveness_.guard([this, event, payload] { emit(event, payload); }));
  }
  // Collect first: a sink may run page code that listens or unlistens while we deliver.
  std::vector<std::shared_ptr<MessageSink>> listeners;
  for (const auto& [label, window] : windows_) {
    if (!window.events.contains(event)) continue;
    if (auto sink = window.sink.lock()) listeners.push_back(std::move(sink));
  }
  for (const auto& sink : listeners) sink->deliver_event(event, payload);
}

void EventHub::emit_to(std::string_view window_label, const std::string& event, const Json& payload) const {
  if (!main_thread_.is_current()) {
    return main_thread_.post(
        liveness_.guard([this, label = std::string(window_label), event, payload] { emit_to(label, event, payload); }));
  }
  const auto window = windows_.find(window_label);
  if (window == windows_.end() || !window->second.events.contains(event)) return;
  if (auto sink = window->second.sink.lock()) sink->deliver_event(event, payload);
}

}  // namespace stillwander
