// The Stillwander host process on Linux: claims the single-instance guard, builds the
// compiled-in context, opens the display and composes the host on the GTK/GLib platform.

#include <exception>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "core/app/compose.hpp"
#include "core/assets/embedded_files.hpp"
#include "core/context.hpp"
#include "core/log/log.hpp"
#include "core/single_instance/handoff.hpp"
#include "core/text/path_text.hpp"
#include "platform/linux/app/application.hpp"
#include "platform/linux/app/current_user_folders.hpp"
#include "platform/linux/app/linux_platform.hpp"
#include "platform/linux/glib/large_stack_thread.hpp"
#include "platform/linux/single_instance/single_instance_guard.hpp"

namespace {

using namespace stillwander;
using namespace stillwander::platform;

constexpr int kSetupFailureStatus = 101;

int fail(const std::string& line) {
  log_line(line);
  return kSetupFailureStatus;
}

// The failure is the whole line to report.
std::expected<CompiledContext, std::string> build_context_on_context_thread() {
  std::optional<std::expected<CompiledContext, std::string>> built;
  std::expected<void, std::string> started;
  try {
    started = run_on_thread_with_stack(
        kContextThreadStackSize, [&built] { built.emplace(build_context(embedded_files(), embedded_default_icon())); });
  } catch (const std::exception& error) {
    built.emplace(std::unexpected(error.what()));
  }
  if (!started) return std::unexpected("unable to create thread with 8MiB stack: " + started.error());
  if (!*built) return std::unexpected("the generated context failed during its creation: " + built->error());
  return std::move(**built);
}

// What this start hands to a running instance: the working folder (empty when it cannot be read)
// and the whole command line, before GTK takes its options out of it.
std::string this_start_handoff(int argc, char** argv) {
  std::error_code unreadable;
  const std::filesystem::path cwd = std::filesystem::current_path(unreadable);
  const std::vector<std::string> args(argv, argv + argc);
  return encode_handoff_data(unreadable ? std::string() : path_to_utf8(cwd), args);
}

int run(Application& app, int& argc, char**& argv, const CompiledContext& context, LinuxStart start) {
  if (auto opened = app.open_display(argc, argv); !opened)
    return fail("error while running the application: " + opened.error());
  LinuxPlatform platform(app, context, std::move(start));
  if (auto ran = compose_and_run(platform, context); !ran) return fail(ran.error());
  return 0;
}

}  // namespace

// The command line carries nothing for the host ("--flag1" "--flag2" come from the login entry);
// GTK takes its own options out of it.
int main(int argc, char** argv) {
  // The single-instance guard before anything else, so that a second start hands its arguments
  // over and ends at once, without building anything or opening a window.
  const UserFolders folders = current_user_folders();
  auto guard =
      start_single_instance_guard(own_folder(folders.runtime), config::kIdentifier, this_start_handoff(argc, argv));
  if (!guard) return fail("error while running the application: " + guard.error());
  if (std::holds_alternative<HandedOver>(*guard)) return 0;
  if (const auto* unguarded = std::get_if<Unguarded>(&*guard))
    log_line("Stillwander runs without its single-instance guard: " + unguarded->reason);

  // Next, so that a termination signal at any moment ends the program the normal way.
  Application app;

  auto context = build_context_on_context_thread();
  if (!context) return fail(context.error());

  const auto* held = std::get_if<std::unique_ptr<InstanceGuard>>(&*guard);
  try {
    return run(app, argc, argv, *context,
               {.folders = folders,
                .guard = held ? held->get() : nullptr,
                .arguments = std::vector<std::string>(argv + 1, argv + argc)});
  } catch (const std::exception& error) {
    return fail(std::string("error while running the application: ") + error.what());
  }
}
