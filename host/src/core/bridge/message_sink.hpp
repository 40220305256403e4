#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/bridge/json.hpp"

namespace stillwander {

// The way back from the host into one web view: named events and messages on a channel.
// The platform backend implements it; core code only ever holds it by shared_ptr so a sink
// whose view is gone can simply drop what it is given.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void deliver_event(const std::string& event, const Json& payload) = 0;
  virtual void deliver_channel_message(std::uint32_t channel_id, const Json& message) = 0;
};

// One streamed message path to the caller of a command (download progress, say).
class Channel {
 public:
  Channel(std::weak_ptr<MessageSink> sink, std::uint32_t id) : sink_(std::move(sink)), id_(id) {}

  void send(const Json& message) const {
    if (auto sink = sink_.lock()) sink->deliver_channel_message(id_, message);
  }
  std::uint32_t id() const { return id_; }

 private:
  std::weak_ptr<MessageSink> sink_;
  std::uint32_t id_;
};

}  // namespace stillwander
