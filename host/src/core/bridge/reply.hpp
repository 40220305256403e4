#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/bridge/json.hpp"
#include "core/threading/main_thread.hpp"

namespace stillwander {

using CommandResult = std::expected<Json, std::string>;

// The answer to one bridge call. Move-only and settled at most once; a Reply that is dropped
// without an answer rejects its call, so no promise in the page is ever left hanging.
class Reply {
 public:
  using Sink = std::function<void(CommandResult)>;

  explicit Reply(Sink sink) : sink_(std::move(sink)) {}
  Reply(Reply&& other) noexcept : sink_(std::exchange(other.sink_, nullptr)) {}
  Reply& operator=(Reply&& other) noexcept {
    if (this != &other) {
      settle(std::unexpected(std::string(kDropped)));
      sink_ = std::exchange(other.sink_, nullptr);
    }
    return *this;
  }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply() {
    try {
      settle(std::unexpected(std::string(kDropped)));
    } catch (...) {
      // A destructor never throws; the page side times nothing out, but the view is gone anyway.
    }
  }

  void resolve(Json value) { settle(std::move(value)); }
  void reject(std::string message) { settle(std::unexpected(std::move(message))); }
  void settle(CommandResult result) {
    if (auto sink = std::exchange(sink_, nullptr)) sink(std::move(result));
  }
  bool settled() const { return !sink_; }

  static constexpr const char* kDropped = "The host ended the command without an answer";

 private:
  Sink sink_;
};

// A Reply that a service may settle on any thread, while `sink` runs on the main thread only: at
// once when settled there, else on the loop's next turn. The sink, and whatever it holds, is let
// go on the main thread too. `main_thread` must outlive the Reply.
inline Reply main_thread_reply(MainThread& main_thread, Reply::Sink sink) {
  auto shared = std::make_shared<Reply::Sink>(std::move(sink));
  return Reply([shared = std::move(shared), &main_thread](CommandResult result) mutable {
    main_thread.run_or_post([shared = std::move(shared), result = std::move(result)] { (*shared)(result); });
  });
}

}  // namespace stillwander
