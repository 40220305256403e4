// Whatever a process of the user's writes into the single-instance socket: read in pieces as
// it arrives, never held beyond the cap, and decoded (when it is a hand-off) to valid UTF-8.
#include "core/single_instance/handoff_message.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/single_instance/handoff.hpp"
#include "core/text/utf8.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stillwander;
  if (size == 0) return 0;
  // The first byte chooses how the rest arrives: in pieces of 1 to 256 bytes.
  const std::size_t piece_size = data[0] + 1u;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  HandoffMessageReader reader;
  while (!rest.empty() && reader.feed(rest.substr(0, piece_size)) == HandoffMessageReader::State::incomplete)
    rest.remove_prefix(std::min(piece_size, rest.size()));

  FUZZ_CHECK(reader.message().data.size() <= kMaxHandoffDataSize);
  if (reader.state() != HandoffMessageReader::State::complete) return 0;
  const auto handoff = handoff_in(reader.message());
  if (!handoff) return 0;
  FUZZ_CHECK(is_valid_utf8(handoff->cwd) && handoff->cwd.find('|') == std::string::npos);
  for (const auto& arg : handoff->args) FUZZ_CHECK(is_valid_utf8(arg) && arg.find('|') == std::string::npos);
  // What a start sends for these arguments is read back as they are (a start always has at
  // least its program path).
  if (!handoff->args.empty())
    FUZZ_CHECK(decode_handoff_data(encode_handoff_data(handoff->cwd, handoff->args)) == *handoff);
  return 0;
}
