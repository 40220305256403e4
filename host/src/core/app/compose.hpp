#pragma once

#include <expected>
#include <string>

#include "core/app/platform.hpp"
#include "core/context.hpp"

namespace stillwander {

// Composes the host services on `platform`, in this order, and runs the program until its last
// window is gone:
//   1. single-instance guard       - a later start hands its arguments over to this one
//   2. login-start service         - launch arguments "--flag1" "--flag2"
//   3. store service
//   4. history service             - the events in own_folder(data)/history.sqlite3, written
//                                    on a worker thread of its own
//   5. updater service             - endpoint and public key from the configuration
//   6. system notification service - adds its start-up script to every page
//   7. presence service            - the event `presence` when the user leaves and comes back,
//                                    and `quiet` while the user does not want to be disturbed
// Then the command handler with the program's own command, send_custom_notification; the
// dispatcher answers any other plain name with "Command <name> not found".
// Fails, with the whole line to report, when the program cannot start.
std::expected<void, std::string> compose_and_run(Platform& platform, const CompiledContext& context);

}  // namespace stillwander
