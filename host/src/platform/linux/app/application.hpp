#pragma once

#include <glib.h>

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// GTK and the event loop of the entry thread. The loop runs until quit(); a termination signal
// (SIGTERM, SIGINT, SIGHUP) asks for the end through the handler set with
// on_termination_signal, so that it takes the same road as a normal end. After the loop the
// exit hooks run, once, in the order they were added.
class Application {
 public:
  // Takes over the termination signals at once: from here on they are held for the event loop
  // instead of killing the process, however early they come.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Initialises GTK; fails (e.g. "cannot open display: :0") when there is no display.
  // GTK may take its own options out of the command line.
  std::expected<void, std::string> open_display(int& argc, char**& argv);

  void on_termination_signal(std::function<void()> handler) { termination_handler_ = std::move(handler); }
  void add_exit_hook(std::function<void()> hook) { exit_hooks_.push_back(std::move(hook)); }

  void run();
  void quit();

 private:
  static gboolean on_signal(gpointer self) noexcept;
  void run_exit_hooks();

  GMainLoopPtr loop_;
  bool quit_requested_ = false;
  std::vector<SourceId> signal_sources_;
  std::function<void()> termination_handler_;
  std::vector<std::function<void()>> exit_hooks_;
};

}  // namespace stillwander::platform
