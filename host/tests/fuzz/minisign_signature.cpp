// Whatever stands in a manifest's `signature`: read as a minisign signature file of a fixed
// update file. Nothing but the real signer's key can make one verify.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/updater/minisign.hpp"
#include "fuzz_check.hpp"

namespace {

// A public key whose secret half was never kept.
constexpr std::string_view kPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IDMwNDcxQ0Q3RTZFQ0M5MDMKUldRRHllem0xeHhITUdtZ3BrT0VZdWNt"
    "RlNNODJrOFovanlQQkV3N21SekZnVVpTcmxtZnU4cTMK";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stillwander;
  const std::uint8_t update[] = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  // The input is the signature file itself (encoded as the manifest carries it) and, as it
  // stands, a text that may or may not be base64.
  std::string encoded(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  encoded.pop_back();
  FUZZ_CHECK(!verify_minisign(update, encoded, kPublicKey));
  FUZZ_CHECK(!verify_minisign(update, std::string_view(reinterpret_cast<const char*>(data), size), kPublicKey));
  return 0;
}
