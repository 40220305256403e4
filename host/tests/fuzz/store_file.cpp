// Any bytes in a store file: reading never crashes, and a file that reads as a store is written
// back to a text that reads as the same store.
#include "core/store/store_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stillwander;
  const auto cache = parse_store_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!cache) return 0;
  FUZZ_CHECK(cache->is_object());
  const auto again = parse_store_text(serialize_store(*cache));
  FUZZ_CHECK(again.has_value() && *again == *cache);
  return 0;
}
