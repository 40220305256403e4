// Any autostart entry file a user may leave, and any executable path: the reader never fails,
// and an entry we write reads back as ours, switched on, whatever the path holds (a line break in
// it must not end the Exec line and start a key of its own).
#include "core/autostart/desktop_entry.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stillwander;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  read_desktop_entry(input);

  if (input.empty() || input.find('\0') != std::string_view::npos) return 0;  // no path holds a NUL
  const std::string text = desktop_entry_text(login_launch_entry(input));
  FUZZ_CHECK(read_desktop_entry(text) == (LoginEntryState{.registered = true, .approved = true}));
  FUZZ_CHECK(std::ranges::count(text, '\n') == 8);
  FUZZ_CHECK(std::ranges::count(text, '\r') == 0);
  return 0;
}
