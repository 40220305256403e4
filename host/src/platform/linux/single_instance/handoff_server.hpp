#pragma once

#include <functional>
#include <list>

#include "core/files/posix/file_descriptor.hpp"
#include "core/single_instance/handoff.hpp"
#include "core/single_instance/handoff_message.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Takes the hand-offs of later starts on the event loop. Only the user's own processes are
// heard; each message is read piece by piece as it arrives, so a client that connects and then
// says nothing (or too much) costs a few bytes and is dropped after a short while, never
// blocking the loop.
class HandoffServer {
 public:
  using OnHandoff = std::function<void(const Handoff&)>;

  // `listening` must be a non-blocking listening socket; it stays the caller's.
  HandoffServer(int listening, OnHandoff on_handoff);
  HandoffServer(const HandoffServer&) = delete;
  HandoffServer& operator=(const HandoffServer&) = delete;

 private:
  struct Connection {
    HandoffServer* server;
    FileDescriptor socket;
    HandoffMessageReader reader;
    SourceId readable;
    SourceId expiry;
  };
  using Connections = std::list<Connection>;

  static gboolean on_incoming(gint fd, GIOCondition condition, gpointer self) noexcept;
  static gboolean on_readable(gint fd, GIOCondition condition, gpointer connection) noexcept;
  static gboolean on_expired(gpointer connection) noexcept;

  void accept_waiting();
  // True once the connection is done with (answered or dropped).
  bool read_from(Connection& connection);
  void drop(Connection& connection);

  int listening_;
  OnHandoff on_handoff_;
  Connections connections_;
  SourceId incoming_;
};

}  // namespace stillwander::platform
