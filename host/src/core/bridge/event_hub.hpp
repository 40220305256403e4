#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/bridge/json.hpp"
#include "core/bridge/message_sink.hpp"
#include "core/threading/main_thread.hpp"

namespace stillwander {

// Knows which window listens to which event, and delivers emitted events to exactly those.
// The page's client registers a name once however many handlers it has, and fans each
// delivered event out to all of them. Lives on the main thread; emitting from another thread is
// safe: the event is handed to the main thread and delivered there, unless the hub is gone.
class EventHub {
 public:
  // `main_thread` must outlive the hub.
  explicit EventHub(MainThread& main_thread) : main_thread_(main_thread) {}
  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  // Call when a window's page starts loading (before any page script runs): the new page
  // starts without listeners, so those of the page it replaced never hold events for nobody.
  void attach(std::string window_label, std::weak_ptr<MessageSink> sink);
  void detach(std::string_view window_label);

  void listen(std::string_view window_label, std::string event);
  void unlisten(std::string_view window_label, std::string_view event);
  bool has_listener(std::string_view window_label, std::string_view event) const;

  // To every window that listens to `event`.
  void emit(const std::string& event, const Json& payload) const;
  // To one window, if it listens.
  void emit_to(std::string_view window_label, const std::string& event, const Json& payload) const;

 private:
  struct Window {
    std::weak_ptr<MessageSink> sink;
    std::set<std::string, std::less<>> events;
  };
  MainThread& main_thread_;
  std::map<std::string, Window, std::less<>> windows_;
  Liveness liveness_;
};

}  // namespace stillwander
