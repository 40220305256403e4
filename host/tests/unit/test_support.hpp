#pragma once

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/assets/embedded_files.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/message_sink.hpp"
#include "core/bridge/reply.hpp"
#include "core/threading/main_thread.hpp"

namespace stillwander::testing {

// A web view as the core sees it: records what it is given.
class RecordingSink : public MessageSink {
 public:
  struct Event {
    std::string name;
    Json payload;
    bool operator==(const Event&) const = default;
  };
  struct ChannelMessage {
    std::uint32_t channel;
    Json message;
    bool operator==(const ChannelMessage&) const = default;
  };

  void deliver_event(const std::string& event, const Json& payload) override { events.push_back({event, payload}); }
  void deliver_channel_message(std::uint32_t channel_id, const Json& message) override {
    channel_messages.push_back({channel_id, message});
  }

  std::vector<Event> events;
  std::vector<ChannelMessage> channel_messages;
};

// The test's own thread as the main thread: work posted from other threads waits in a queue
// until the test runs it.
class QueuedMainThread final : public MainThread {
 public:
  void post(Work work) override {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  bool is_current() const override { return std::this_thread::get_id() == owner_; }

  // Runs what is queued now (not what that work posts in turn); answers how many ran.
  std::size_t run_pending() {
    std::deque<Work> due;
    {
      const std::lock_guard lock(mutex_);
      due.swap(queue_);
    }
    for (auto& work : due) work();
    return due.size();
  }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::deque<Work> queue_;
};

// Hands out Replies and keeps every settlement, so a test sees both the answer and how often
// a call was answered.
class ReplyProbe {
 public:
  Reply reply() {
    return Reply([this](CommandResult result) { results.push_back(std::move(result)); });
  }
  std::vector<CommandResult> results;
};

// Makes bridge calls as the main window's page and checks that each is answered exactly once.
class CommandCaller {
 public:
  // `dispatcher` must outlive the caller; channels passed in calls send to `page`.
  explicit CommandCaller(const Dispatcher& dispatcher, std::weak_ptr<MessageSink> page = {})
      : dispatcher_(dispatcher), page_(std::move(page)) {}

  CommandResult call(const std::string& command, const Json& args) const {
    ReplyProbe probe;
    dispatcher_.dispatch(Json{{"cmd", command}, {"args", args}}.dump(), {"main", true}, probe.reply(), page_);
    EXPECT_EQ(probe.results.size(), 1u) << command;
    return probe.results.empty() ? std::unexpected("no answer") : probe.results.front();
  }
  // The value of a call that must succeed.
  Json value_of(const std::string& command, const Json& args) const {
    const auto result = call(command, args);
    EXPECT_TRUE(result.has_value()) << command << " " << args << ": " << (result ? "" : result.error());
    return result.value_or(Json("<failed>"));
  }
  // The failure text of a call that must fail.
  std::string error_of(const std::string& command, const Json& args) const {
    const auto result = call(command, args);
    EXPECT_FALSE(result.has_value()) << command << " " << args;
    return result ? std::string("<resolved>") : result.error();
  }

 private:
  const Dispatcher& dispatcher_;
  std::weak_ptr<MessageSink> page_;
};

inline std::vector<std::uint8_t> brotli_compress(std::string_view content) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(content.size()));
  std::size_t size = out.size();
  const bool ok =
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                            reinterpret_cast<const std::uint8_t*>(content.data()), &size, out.data());
  EXPECT_TRUE(ok) << "brotli fixture";
  out.resize(size);
  return out;
}

// Embedded files made at test time: path and content, compressed like the packer does. The
// EmbeddedFile records point into this object, so it must outlive whatever reads them.
class EmbeddedFixture {
 public:
  EmbeddedFixture(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [path, content] : files) add(path, brotli_compress(content), content.size());
  }
  EmbeddedFixture(const EmbeddedFixture&) = delete;
  EmbeddedFixture& operator=(const EmbeddedFixture&) = delete;

  // A record whose stream and size need not agree.
  void add(std::string path, std::vector<std::uint8_t> brotli, std::size_t size) {
    paths_.push_back(std::move(path));
    streams_.push_back(std::move(brotli));
    files_.push_back({paths_.back(), streams_.back(), size});
  }
  std::span<const EmbeddedFile> files() const { return files_; }
  const EmbeddedFile& back() const { return files_.back(); }

 private:
  std::deque<std::string> paths_;  // deques keep elements in place as they grow
  std::deque<std::vector<std::uint8_t>> streams_;
  std::vector<EmbeddedFile> files_;
};

}  // namespace stillwander::testing
