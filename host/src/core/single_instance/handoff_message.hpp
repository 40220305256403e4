// The hand-off on the wire between two starts, shaped like the window message the Windows build
// sends: the mark (8 bytes), the data's length in bytes (4 bytes), both little-endian, then the
// data. The receiver answers with one 8-byte little-endian value once it has handled the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/single_instance/handoff.hpp"

namespace stillwander {

inline constexpr std::size_t kHandoffHeaderSize = 12;
inline constexpr std::size_t kAnswerSize = 8;
// A few KiB of arguments is all a start of this program ever has; anything larger is dropped.
inline constexpr std::size_t kMaxHandoffDataSize = 16 * 1024;

inline constexpr std::uint64_t kAnswerHandled = 1;  // handled, or ignored for another mark
inline constexpr std::uint64_t kAnswerRefused = 0;  // too large to take

std::string encode_handoff_message(std::uint64_t mark, std::string_view data);
std::string encode_answer(std::uint64_t answer);
// nullopt unless `bytes` is exactly one answer.
std::optional<std::uint64_t> decode_answer(std::string_view bytes);

struct HandoffMessage {
  std::uint64_t mark = 0;
  std::string data;
};

// The hand-off a message carries, or nullopt for a message with another mark (answered all the
// same, and otherwise ignored).
std::optional<Handoff> handoff_in(const HandoffMessage& message);

// Collects one message from pieces as they arrive, never holding more than the cap.
class HandoffMessageReader {
 public:
  enum class State { incomplete, complete, too_large };

  // Takes the next piece; bytes after a complete message are ignored.
  State feed(std::string_view piece);
  State state() const { return state_; }
  // The message, once complete.
  const HandoffMessage& message() const { return message_; }

 private:
  State state_ = State::incomplete;
  std::string header_;
  std::size_t data_size_ = 0;
  HandoffMessage message_;
};

}  // namespace stillwander
