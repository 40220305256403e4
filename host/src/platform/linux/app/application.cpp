/*
 * Runs the GLib main loop and leads signals and ordinary quits to one ending. A signal is
 * delivered as a loop source, so its handler runs as normal code on the loop's thread and may call
 * what a raw signal handler may not. Once the loop returns, or was never entered, the exit hooks
 * run.
 */
#include "platform/linux/app/application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

std::expected<void, std::string> Application::open_display(int& argc, char**& argv) {
  if (gtk_init_check(&argc, &argv)) return {};
  // The display GTK tried: the one named by --display, else the platform's DISPLAY.
  const char* display = gdk_get_display_arg_name();
  // With no name, or an empty one, the message ends without a colon.
  if (!display) display = g_getenv("DISPLAY");
  return std::unexpected(std::string("cannot open display") +
                         (display && *display ? std::string(": ") + display : std::string()));
}

Application::Application() : loop_(g_main_loop_new(nullptr, FALSE)) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) signal_sources_.emplace_back(g_unix_signal_add(signal, on_signal, this));
}

void Application::run() {
  // g_main_loop_quit has no lasting effect on a loop that is not yet running, so the flag keeps an
  // earlier quit from being lost.
  if (!quit_requested_) g_main_loop_run(loop_.get());
  run_exit_hooks();
}

void Application::quit() {
  quit_requested_ = true;
  g_main_loop_quit(loop_.get());
}

void Application::run_exit_hooks() {
  // Emptying the member first means that no hook can run twice.
  auto hooks = std::exchange(exit_hooks_, {});
  for (auto& hook : hooks) guarded("exit hook", [&] { hook(); });
}

gboolean Application::on_signal(gpointer self) noexcept {
  auto* app = static_cast<Application*>(self);
  // An exception leaving this noexcept callback would terminate the process, so the work runs
  // inside guarded.
  guarded("termination signal", [&] {
    if (app->termination_handler_)
      app->termination_handler_();
    else
      app->quit();
  });
  // Keeps the source installed, so a later signal is handled as well.
  return G_SOURCE_CONTINUE;
}

}  // namespace stillwander::platform
