// Any text the page can post as a bridge message: every message is answered exactly once, and
// never by a crash, however deep, large or malformed it is.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/bridge/dispatcher.hpp"
#include "core/store/store_file.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace stillwander;

const PermissionSet permissions = PermissionSet::compiled_in();

// Handlers that walk the arguments the way real ones do: copying them, writing them out.
const Dispatcher& dispatcher() {
  static const Dispatcher instance = [] {
    Dispatcher d(permissions);
    d.add_sync("echo", [](const Args& args) { return args.json(); });
    d.add_sync("save_like_a_store", [](const Args& args) { return Json(serialize_store(args.json()).size()); });
    d.add_service("event", {{"emit", [](const Args& args) { return Json(args.required<std::string>("event")); }}});
    return d;
  }();
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<CommandResult> results;
  dispatcher().dispatch(std::string_view(reinterpret_cast<const char*>(data), size), Caller{"main", true},
                        Reply([&results](CommandResult result) { results.push_back(std::move(result)); }));
  FUZZ_CHECK(results.size() == 1);
  return 0;
}
