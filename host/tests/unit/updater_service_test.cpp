/*
 * Drives UpdaterService from check to install with a fake server, a fake installer and a main
 * thread that the test pumps by hand. Requests run on the service's worker threads, and their
 * answers reach the probes only while the test runs the queued main-thread work. The tests cover a
 * transfer that hangs while the service goes away, a full download with its channel events, and
 * the cases in which a check is refused. The fakes belong to the fixture and each service is a
 * local of its test, so the service is destroyed before the objects it works with.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/updater/updater_commands.hpp"
#include "test_support.hpp"
#include "updater_test_support.hpp"

namespace stillwander {
namespace {

using testing::CommandCaller;
using testing::fixture;
using testing::QueuedMainThread;
using testing::RecordingSink;
using testing::ReplyProbe;
using testing::to_base64;

constexpr std::string_view kEndpoint = "https://releases.example/latest.json";
const std::string kFileUrl = "https://files.example/stillwander-0.2.1";

// A release server for the service's worker threads: every address answers 200 with its body in
// two pieces; a request that carries the header "X-Hold" waits until the test lets it go, or until
// the client is cancelled.
class GatedHttpClient final : public HttpClient {
 public:
  explicit GatedHttpClient(std::map<std::string, std::string> bodies) : bodies_(std::move(bodies)) {}

  std::expected<void, std::string> get(const HttpRequest& request, ResponseReader& reader) override {
    // Only requests with this header wait, so a test can hang one transfer while another on the
    // same client goes through.
    const bool held = std::ranges::any_of(request.headers, [](const HttpHeader& h) { return h.name == "X-Hold"; });
    {
      std::unique_lock lock(mutex_);
      // Counted before any waiting or routing, so held, cancelled and unroutable requests count
      // too.
      ++requests_;
      if (held) {
        ++waiting_;
        changed_.notify_all();
        // Waiting gives up the mutex, so other requests, release() and cancel() can get in
        // meanwhile.
        changed_.wait(lock, [this] { return released_ || cancelled_; });
      }
      // The block ends before the reader is called, so its callbacks run without the mutex.
      if (cancelled_) return std::unexpected(std::string("cancelled"));
    }
    const auto found = bodies_.find(request.url);
    if (found == bodies_.end()) return std::unexpected("no route to " + request.url);
    const std::string& body = found->second;
    // The head carries no headers, so the length of the body stays unknown to the reader; that is
    // why the Started event below has a null contentLength. A reader that declines ends the
    // transfer without an error.
    if (!reader.on_head(200, {})) return {};
    // The second piece takes the odd byte: a body of 5 bytes arrives as 2 and 3.
    for (const std::string& piece : {body.substr(0, body.size() / 2), body.substr(body.size() / 2)})
      if (!reader.on_piece({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()})) break;
    return {};
  }
  void cancel() override {
    const std::lock_guard lock(mutex_);
    // Never reset: once cancelled, this client fails each later request as well.
    cancelled_ = true;
    changed_.notify_all();
  }

  void wait_until_held() {
    std::unique_lock lock(mutex_);
    // waiting_ only grows, so this also returns when the held request came in before the call.
    changed_.wait(lock, [this] { return waiting_ > 0; });
  }
  int requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  const std::map<std::string, std::string> bodies_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  int requests_ = 0;
  bool released_ = false;
  bool cancelled_ = false;
};

class RecordingInstaller final : public UpdateInstaller {
 public:
  std::expected<void, std::string> install(std::span<const std::uint8_t> file) override {
    installed.emplace(file.begin(), file.end());
    return {};
  }
  // Always reports a failed start, which gives the install test an answer to wait for while the
  // test process keeps running.
  std::string relaunch() override { return "the new version could not be started"; }
  bool can_replace_itself() const override { return writable; }

  bool writable = true;
  std::optional<std::string> installed;  // set on a worker thread, read once the answer is in
};

// Offers 0.2.1 to the 0.2.0 that parts() claims to be. The platform key must match that identity:
// "linux" and "x86_64" give "linux-x86_64". The signature belongs to the same update.bin that the
// fake server hands out.
std::string manifest() {
  return Json{
      {"version", "0.2.1"},
      {"platforms", {{"linux-x86_64", {{"url", kFileUrl}, {"signature", to_base64(fixture("update.bin.minisig"))}}}}}}
      .dump();
}

class UpdaterServiceTest : public ::testing::Test {
 protected:
  // Runs the main thread's work until `done` holds; the workers answer on their own time.
  void run_main_thread_until(const std::function<bool()>& done) {
    // The deadline turns an answer that never comes into a failure after 30 seconds instead of a
    // test run that hangs.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (main_thread_.run_pending() == 0) std::this_thread::yield();
      ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the service never answered";
    }
  }

  UpdaterService::Parts parts() {
    return {.http = http_,
            .installer = installer_,
            .main_thread = main_thread_,
            .resources = resources_,
            .settings = {{kEndpoint}, pubkey_},
            .identity = {"0.2.0", "linux", "x86_64"}};
  }

  QueuedMainThread main_thread_;
  GatedHttpClient http_{{{std::string(kEndpoint), manifest()}, {kFileUrl, fixture("update.bin")}}};
  RecordingInstaller installer_;
  Resources resources_;
  const std::string pubkey_ = to_base64(fixture("maker.pub"));
};

TEST_F(UpdaterServiceTest, AHangingCheckHoldsUpNeitherAnotherCheckNorTheEnd) {
  // Declared outside the block, so the probes are still there when the ending service answers the
  // hanging check.
  ReplyProbe hanging, answered;
  {
    UpdaterService service(parts());
    CheckOptions held;
    held.headers = {{"X-Hold", "1"}};
    service.check(held, hanging.reply());
    // Without this wait the second check could start before the first one hangs, and the test
    // would prove nothing.
    http_.wait_until_held();
    service.check({}, answered.reply());
    run_main_thread_until([&] { return !answered.results.empty(); });
    ASSERT_TRUE(answered.results.front()) << answered.results.front().error();
    EXPECT_EQ(answered.results.front()->at("version"), "0.2.1");
    EXPECT_TRUE(hanging.results.empty());
  }  // the end cancels the hanging transfer and waits for its thread
  // Runs what the ended service left in the queue. The check must then have exactly one answer:
  // neither lost nor given twice.
  main_thread_.run_pending();
  ASSERT_EQ(hanging.results.size(), 1u);
  EXPECT_EQ(hanging.results.front(), std::unexpected(std::string(Reply::kDropped)));
}

TEST_F(UpdaterServiceTest, DownloadsAFoundUpdateVerifiesItAndHandsItToTheInstaller) {
  http_.release();
  UpdaterService service(parts());
  ReplyProbe found, installed;
  service.check({}, found.reply());
  run_main_thread_until([&] { return !found.results.empty(); });
  // The rid names the pending update; the page passes it back to install the update and to close
  // it.
  const auto rid = found.results.front()->at("rid").get<ResourceId>();
  ASSERT_TRUE(service.has_pending(rid));

  const auto page = std::make_shared<RecordingSink>();
  service.download_and_install(rid, Channel(page, 7), installed.reply());
  run_main_thread_until([&] { return !installed.results.empty(); });
  // This text comes only from relaunch(), so the answer shows that the service got as far as the
  // restart.
  EXPECT_EQ(installed.results.front(), std::unexpected(std::string("the new version could not be started")));
  // An installer that was never called leaves the optional empty, which compares unequal to any
  // file.
  EXPECT_EQ(installer_.installed, fixture("update.bin"));
  const std::size_t half = fixture("update.bin").size() / 2;
  EXPECT_EQ(page->channel_messages,
            (std::vector<RecordingSink::ChannelMessage>{
                {7, {{"event", "Started"}, {"data", {{"contentLength", nullptr}}}}},
                {7, {{"event", "Progress"}, {"data", {{"chunkLength", half}}}}},
                {7, {{"event", "Progress"}, {"data", {{"chunkLength", fixture("update.bin").size() - half}}}}},
                {7, {{"event", "Finished"}}},
            }));

  // A pending update lives until the page closes it.
  EXPECT_TRUE(resources_.close(rid));
  EXPECT_FALSE(service.has_pending(rid));
}

TEST_F(UpdaterServiceTest, OnlyACopyWithAChannelThatItCanReplaceLooksForUpdates) {
  http_.release();
  struct Case {
    bool channel;
    bool writable;
    std::string_view availability;
    std::string_view refusal;  // empty: the check runs
  };
  // The last row shows the precedence: with neither a channel nor a writable copy, the package
  // manager is named. The one case whose check reaches the server comes first, since all cases
  // share a client that stays cancelled once a service has cancelled it.
  const Case cases[] = {
      {true, true, "self-updating", ""},
      {false, true, "no-channel", "Updates are not set up for this build."},
      {true, false, "package-managed", "Stillwander is updated by your system's package manager."},
      {false, false, "package-managed", "Stillwander is updated by your system's package manager."},
  };
  for (const auto& [channel, writable, availability, refusal] : cases) {
    SCOPED_TRACE(std::string(availability) + (channel ? " with a channel" : " without a channel"));
    installer_.writable = writable;
    auto settings = parts();
    // Having no endpoint is what makes a build count as one without a channel; the change touches
    // only this case's copy of the parts.
    if (!channel) settings.settings.endpoints.clear();
    UpdaterService service(settings);
    const PermissionSet permissions = PermissionSet::compiled_in();
    Dispatcher dispatcher{permissions};
    register_updater_commands(dispatcher, service);
    const CommandCaller page(dispatcher);
    EXPECT_EQ(page.value_of("plugin:updater|availability", Json::object()), availability);

    // The counter runs on across the cases, so only the difference to this value tells whether
    // this check asked the server.
    const auto requests_before = http_.requests();
    ReplyProbe checked;
    service.check({}, checked.reply());
    run_main_thread_until([&] { return !checked.results.empty(); });
    if (refusal.empty()) {
      EXPECT_TRUE(checked.results.front()) << checked.results.front().error();
    } else {
      EXPECT_EQ(checked.results.front(), std::unexpected(std::string(refusal)));
      EXPECT_EQ(http_.requests(), requests_before) << "a refused check asks no server";
    }
  }
}

}  // namespace
}  // namespace stillwander
