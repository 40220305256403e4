/*
 * Decodes a public key file and a signature file, both wrapped in an outer base64 layer, and
 * checks an update file against them with libsodium. Both readers unwrap that layer, split the
 * text into lines and decode the inner base64 lines into fixed-size fields. verify_minisign then
 * compares key ids, checks the file's signature and checks a second signature over the first one
 * plus the comment. The comment is returned only when both checks pass.
 */
#include "core/updater/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace stillwander {
namespace {

constexpr std::string_view kInvalidEncoding = "Invalid encoding in minisign data";
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id;
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key;
};

struct Signature {
  std::array<std::uint8_t, 2> algorithm;
  KeyId key_id;
  std::array<std::uint8_t, crypto_sign_BYTES> signature;
  std::string trusted_comment;
  std::array<std::uint8_t, crypto_sign_BYTES> global_signature;
};

std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text) {
  // Room for the largest result, rounded up: 10 characters give 10 / 4 * 3 + 3 = 9 bytes, and the
  // real length is set afterwards.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  // With no ignore list and no end pointer, the whole text must be padded standard base64; a stray
  // space or newline makes it fail.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  bytes.resize(length);
  return bytes;
}

// Fills `parts` in order from base64 `text` that must decode to exactly their total size.
template <typename... Parts>
bool decode_exactly(std::string_view text, Parts&... parts) {
  const auto bytes = from_base64(text);
  if (!bytes || bytes->size() != (parts.size() + ...)) return false;
  std::size_t offset = 0;
  ((std::copy_n(bytes->begin() + offset, parts.size(), parts.begin()), offset += parts.size()), ...);
  return true;
}

// The file's lines; the last may or may not end in a newline, and "\r\n" counts as one.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // Dropping the newline with its line means "a\nb" and "a\nb\n" both give two lines, while a
    // blank line still counts as one. The views point into the caller's text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

std::expected<PublicKey, std::string> read_public_key(std::string_view base64) {
  const auto file = from_base64(base64);
  if (!file) return std::unexpected(std::string("The updater public key is not valid base64"));
  const auto lines = lines_of({reinterpret_cast<const char*>(file->data()), file->size()});
  PublicKey key;
  std::array<std::uint8_t, 2> algorithm;
  // `||` stops at the first failure, so `algorithm` is compared only once decode_exactly has
  // filled it. Keys carry "Ed" even when the signature is of the "ED" kind.
  if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix) ||
      !decode_exactly(lines[1], algorithm, key.key_id, key.key) || algorithm != std::array<std::uint8_t, 2>{'E', 'd'})
    return std::unexpected(std::string(kInvalidEncoding));
  return key;
}

std::expected<Signature, std::string> read_signature(std::string_view base64) {
  const auto file = from_base64(base64);
  if (!file)
    return std::unexpected(
        std::string("The signature could not be decoded as base64: it must be the content of the signature file made "
                    "for the release"));
  const auto lines = lines_of({reinterpret_cast<const char*>(file->data()), file->size()});
  Signature signature;
  // The four lines are, in order, a free comment, the file's signature, the signed comment and the
  // global signature; an extra blank line is refused too.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) ||
      !decode_exactly(lines[1], signature.algorithm, signature.key_id, signature.signature) ||
      !lines[2].starts_with(kTrustedPrefix) || !decode_exactly(lines[3], signature.global_signature))
    return std::unexpected(std::string(kInvalidEncoding));
  // Copied into a string because the line is a view into `file`, which ends with this function.
  signature.trusted_comment = lines[2].substr(kTrustedPrefix.size());
  return signature;
}

bool verifies(std::span<const std::uint8_t> signature, std::span<const std::uint8_t> message, const PublicKey& key) {
  return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.key.data()) == 0;
}

}  // namespace

std::expected<std::string, std::string> verify_minisign(std::span<const std::uint8_t> file,
                                                        std::string_view signature_base64,
                                                        std::string_view public_key_base64) {
  // sodium_init answers 1 when the library is already set up, so only a negative result is a
  // failure and repeated calls are fine.
  if (sodium_init() < 0) return std::unexpected(std::string("libsodium could not be initialised"));
  const auto key = read_public_key(public_key_base64);
  if (!key) return std::unexpected(key.error());
  const auto signature = read_signature(signature_base64);
  if (!signature) return std::unexpected(signature.error());
  // Differing ids get their own message before any signature work. Equal ids accept nothing by
  // themselves, since the checks below still decide.
  if (signature->key_id != key->key_id)
    return std::unexpected(std::string("The signature was created with a different key than the one provided"));

  const std::string_view algorithm(reinterpret_cast<const char*>(signature->algorithm.data()), 2);
  bool file_verifies = false;
  if (algorithm == "ED") {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash;
    // The unkeyed hash uses the full 64 bytes, which is the message that an "ED" signature covers.
    crypto_generichash(hash.data(), hash.size(), file.data(), file.size(), nullptr, 0);
    file_verifies = verifies(signature->signature, hash, *key);
  } else if (algorithm == "Ed") {
    file_verifies = verifies(signature->signature, file, *key);
  } else {
    return std::unexpected(std::string("Unexpected signature algorithm"));
  }

  // The global signature binds the trusted comment to this signature.
  std::vector<std::uint8_t> signed_comment(signature->signature.begin(), signature->signature.end());
  // The signed message is the 64 signature bytes followed directly by the comment without its
  // prefix, so a comment of 10 bytes makes 74.
  signed_comment.insert(signed_comment.end(), signature->trusted_comment.begin(), signature->trusted_comment.end());
  if (!file_verifies || !verifies(signature->global_signature, signed_comment, *key))
    return std::unexpected(std::string("The signature verification failed"));
  return signature->trusted_comment;
}

}  // namespace stillwander
