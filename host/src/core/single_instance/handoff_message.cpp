/*
 * Packs a hand-off and its answer into little-endian bytes and unpacks them. The reader gathers
 * the header first, learns the data's length from it, then fills the data up to that length. Only
 * a complete message is meant for handoff_in, which checks the mark before decoding the data.
 */
#include "core/single_instance/handoff_message.hpp"

#include <algorithm>

namespace stillwander {

namespace {

void append_little_endian(std::string& out, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t read_little_endian(std::string_view bytes) {
  std::uint64_t value = 0;
  // Starts at the last, most significant byte: 06 06 followed by zeros gives 0x0606, which is
  // 1542. The unsigned cast keeps bytes from 0x80 up from sign-extending over the higher bits.
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

std::string encode_handoff_message(std::uint64_t mark, std::string_view data) {
  std::string message;
  message.reserve(kHandoffHeaderSize + data.size());
  append_little_endian(message, mark, 8);
  append_little_endian(message, data.size(), 4);
  message.append(data);
  return message;
}

std::string encode_answer(std::uint64_t answer) {
  std::string bytes;
  append_little_endian(bytes, answer, kAnswerSize);
  return bytes;
}

std::optional<std::uint64_t> decode_answer(std::string_view bytes) {
  if (bytes.size() != kAnswerSize) return std::nullopt;
  return read_little_endian(bytes);
}

std::optional<Handoff> handoff_in(const HandoffMessage& message) {
  if (message.mark != kHandoffMark) return std::nullopt;
  return decode_handoff_data(message.data);
}

HandoffMessageReader::State HandoffMessageReader::feed(std::string_view piece) {
  // Complete and too_large are final; a reader serves one message.
  if (state_ != State::incomplete) return state_;
  if (header_.size() < kHandoffHeaderSize) {
    const std::size_t taken = std::min(piece.size(), kHandoffHeaderSize - header_.size());
    header_.append(piece.substr(0, taken));
    piece.remove_prefix(taken);
    if (header_.size() < kHandoffHeaderSize) return state_;
    message_.mark = read_little_endian(std::string_view(header_).substr(0, 8));
    data_size_ = read_little_endian(std::string_view(header_).substr(8, 4));
    // Checked before the reserve, so an oversized length claims no memory.
    if (data_size_ > kMaxHandoffDataSize) return state_ = State::too_large;
    message_.data.reserve(data_size_);
  }
  // Also runs on an empty rest, so a message with zero data bytes completes with its header.
  message_.data.append(piece.substr(0, data_size_ - message_.data.size()));
  if (message_.data.size() == data_size_) state_ = State::complete;
  return state_;
}

}  // namespace stillwander
