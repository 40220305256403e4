/*
 * Joins a working folder and arguments into one NUL-terminated text and splits such a text again.
 */
#include "core/single_instance/handoff.hpp"

#include "core/text/utf8.hpp"

namespace stillwander {

std::string encode_handoff_data(std::string_view cwd, std::span<const std::string> args) {
  std::string data = is_valid_utf8(cwd) ? std::string(cwd) : std::string();
  data += '|';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) data += '|';
    data += with_invalid_utf8_replaced(args[i]);
  }
  data += '\0';
  return data;
}

Handoff decode_handoff_data(std::string_view data) {
  // Without a NUL, find gives npos and the whole of the data is taken.
  const std::string text = with_invalid_utf8_replaced(data.substr(0, data.find('\0')));
  Handoff handoff;
  std::size_t piece_start = text.find('|');
  handoff.cwd = text.substr(0, piece_start);
  while (piece_start != std::string::npos) {
    const std::size_t next = text.find('|', piece_start + 1);
    // "/tmp|a||b" gives the folder "/tmp" and the arguments "a", "" and "b": empty pieces are
    // kept.
    handoff.args.push_back(text.substr(piece_start + 1, next == std::string::npos ? next : next - piece_start - 1));
    piece_start = next;
  }
  return handoff;
}

}  // namespace stillwander
