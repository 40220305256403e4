// An X server of the test's own: an Xvfb on the first display number that is free, ended with the
// test, and with the test's process should that die first.
#pragma once

#include <gio/gio.h>
#include <sys/prctl.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::testing {

class TestXServer {
 public:
  TestXServer() {
    using platform::GObjectRef;
    const auto launcher =
        GObjectRef<GSubprocessLauncher>::adopt(g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE));
    // A test that crashes, or that CTest kills for taking too long, still takes its server along.
    g_subprocess_launcher_set_child_setup(
        launcher.get(), [](gpointer) noexcept { prctl(PR_SET_PDEATHSIG, SIGTERM); }, nullptr, nullptr);
    platform::GErrorPtr error;
    // With -displayfd, Xvfb finds a free display number itself and writes it there once it listens.
    process_ = GObjectRef<GSubprocess>::adopt(g_subprocess_launcher_spawn(
        launcher.get(), platform::out_ptr(error), "Xvfb", "-displayfd", "1", "-screen", "0", "64x64x24", nullptr));
    if (!process_) throw std::runtime_error(error->message);
    const auto output =
        GObjectRef<GDataInputStream>::adopt(g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_.get())));
    const platform::GCharPtr number(g_data_input_stream_read_line(output.get(), nullptr, nullptr, nullptr));
    if (!number) {
      end();
      throw std::runtime_error("Xvfb ended without telling its display number");
    }
    display_ = std::string(":") + number.get();
  }
  ~TestXServer() { end(); }
  TestXServer(const TestXServer&) = delete;
  TestXServer& operator=(const TestXServer&) = delete;

  // The display name, as in DISPLAY.
  const std::string& display() const { return display_; }

 private:
  void end() {
    if (!process_) return;
    // Asked to end rather than killed, Xvfb removes its lock file and socket.
    g_subprocess_send_signal(process_.get(), SIGTERM);
    g_subprocess_wait(process_.get(), nullptr, nullptr);
    process_.reset();
  }

  platform::GObjectRef<GSubprocess> process_;
  std::string display_;
};

}  // namespace stillwander::testing
