/*
 * Connects the page's updater commands to worker threads and brings the results back to the main
 * thread. Arguments are read before any work is queued; the network and install steps then run on
 * a worker, and a second callback answers the page. A check that finds a release keeps it in
 * pending_ under a new resource id, which the page later passes to download_and_install. A failed
 * install leaves the entry in place, so the same id can be tried again until the resource is
 * closed.
 */
#include "core/updater/updater_commands.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/threading/off_the_loop.hpp"

namespace stillwander {

namespace {

using CheckResult = std::expected<std::optional<PendingUpdate>, std::string>;
using InstallResult = std::expected<void, std::string>;

// No headers argument gives an empty list. One value that is not a text, as in {"X-Count": 3},
// refuses the whole object.
HttpHeaders read_headers(const Args& args) {
  constexpr const char* kNotHeaders = "must be an object of header names and texts";
  if (!args.has("headers")) return {};
  const Args object = args.object("headers", kNotHeaders);
  HttpHeaders headers;
  for (const auto& [name, value] : object.json().items()) {
    if (!value.is_string()) args.fail("headers", kNotHeaders);
    headers.push_back({name, value.get<std::string>()});
  }
  return headers;
}

CheckOptions read_check_options(const Args& args) {
  CheckOptions options{.headers = read_headers(args),
                       .timeout = {},
                       .proxy = args.optional<std::string>("proxy"),
                       .target = args.optional<std::string>("target")};
  // A given 0 is passed on as a timeout of zero milliseconds, which differs from leaving the
  // option empty.
  if (const auto ms = args.optional<std::uint32_t>("timeout")) options.timeout = std::chrono::milliseconds(*ms);
  return options;
}

}  // namespace

// availability_ is worked out from parts_, not from the moved-from argument, and relies on parts_
// being declared before it.
UpdaterService::UpdaterService(Parts parts)
    : parts_(std::move(parts)),
      availability_(update_availability(parts_.settings, parts_.installer.can_replace_itself())) {
  // erase gives 0 for an id that is not in pending_, so the closer returns true only when it
  // dropped an update of this service.
  parts_.resources.add_closer([this](ResourceId id) { return pending_.erase(id) > 0; });
}

// This body runs before the members are destroyed, so the transfer is cancelled before the workers
// are joined.
UpdaterService::~UpdaterService() { parts_.http.cancel(); }

void UpdaterService::check(CheckOptions options, Reply reply) {
  if (availability_ != UpdateAvailability::kSelfUpdating)
    return reply.reject(std::string(why_not_updating(availability_)));
  auto answer = std::make_shared<Reply>(std::move(reply));
  // The job takes copies of the settings and the identity and shares only the HTTP client, so it
  // reads nothing of the service from the worker thread.
  run_off_the_loop<CheckResult>(
      checks_, parts_.main_thread, liveness_,
      [&http = parts_.http, settings = parts_.settings, identity = parts_.identity, options = std::move(options)] {
        return check_for_update(http, settings, identity, options);
      },
      [this, answer](CheckResult& checked) {
        if (!checked) return answer->reject(checked.error());
        if (!*checked) return answer->resolve(Json());
        const ResourceId rid = parts_.resources.next_id();
        // The release is moved into the map, so the metadata has to be built from the stored entry
        // and no longer from `checked`.
        const auto& kept = pending_.insert_or_assign(rid, std::move(**checked)).first->second;
        answer->resolve(update_metadata(rid, kept));
      });
}

void UpdaterService::download_and_install(ResourceId rid, Channel on_event, Reply reply) {
  // at() throws for an unknown id; the registered command rules that out with has_pending first.
  const PendingUpdate& update = pending_.at(rid);
  auto answer = std::make_shared<Reply>(std::move(reply));
  MainThread& main_thread = parts_.main_thread;
  // Each event is posted as it happens; posts from one thread run in order, so the page sees the
  // events in the order of the pieces.
  ProgressSink sink = [&main_thread, on_event](const Json& event) {
    // The event is copied into the post, because the reference may be gone by the time the main
    // thread runs it.
    main_thread.post([on_event, event] { on_event.send(event); });
  };
  // The job owns a copy of the update, so the page may close the resource during the download
  // without pulling the data away from the worker.
  run_off_the_loop<InstallResult>(
      downloads_, parts_.main_thread, liveness_,
      [&http = parts_.http, &installer = parts_.installer, update, pubkey = std::string(parts_.settings.pubkey),
       sink = std::move(sink)]() -> InstallResult {
        const auto file = download_update(http, update, pubkey, sink);
        if (!file) return std::unexpected(file.error());
        return installer.install(*file);
      },
      [this, answer](InstallResult& installed) {
        if (!installed) return answer->reject(installed.error());
        // Reaching the reject means that relaunch came back, so the new program did not start
        // although its file is already installed.
        answer->reject(parts_.installer.relaunch());
      });
}

void register_updater_commands(Dispatcher& dispatcher, UpdaterService& updater) {
  dispatcher.add(PermissionSet::builtin_name("updater", "availability"),
                 [&updater](Invocation& call) { call.reply.resolve(Json(availability_name(updater.availability()))); });
  dispatcher.add(PermissionSet::builtin_name("updater", "check"), [&updater](Invocation& call) {
    // Read first: a wrong argument must reject the call while its Reply is still here.
    auto options = read_check_options(call.args);
    updater.check(std::move(options), std::move(call.reply));
  });
  dispatcher.add(PermissionSet::builtin_name("updater", "download_and_install"), [&updater](Invocation& call) {
    const auto rid = call.args.required<ResourceId>("rid");
    // The id and the channel are both read before the Reply is moved away, so a bad argument can
    // still reject the call.
    if (!updater.has_pending(rid)) call.args.fail("rid", "names no pending update (" + std::to_string(rid) + ")");
    auto on_event = call.args.channel("onEvent");
    updater.download_and_install(rid, std::move(on_event), std::move(call.reply));
  });
}

}  // namespace stillwander
