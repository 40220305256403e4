/*
 * Checks verify_minisign against signatures made by the minisign tool and against deliberately
 * damaged data. The function takes the raw bytes of a file, plus the whole signature file and the
 * whole public key file, both wrapped once more in base64. It gives back the signed trusted
 * comment or an error text, which the tests compare word for word. The tables go from whole
 * signatures through broken signature files to broken keys, so a reworded message fails here too.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/updater/minisign.hpp"
#include "updater_test_support.hpp"

namespace stillwander {
namespace {

using testing::bytes_of;
using testing::fixture;
using testing::to_base64;

const std::string kDecodeFailure =
    "The signature could not be decoded as base64: it must be the content of the signature file made for the release";
const std::string kInvalidEncoding = "Invalid encoding in minisign data";

// The fixtures were made by Debian's minisign (see make_fixtures.sh).
TEST(Minisign, VerifiesWhatMinisignSigned) {
  const std::string pubkey = to_base64(fixture("maker.pub"));
  const auto file = bytes_of(fixture("update.bin"));
  // Flipping the lowest bit of the last byte keeps the length, so only the content differs from
  // what was signed.
  auto tampered = file;
  tampered.back() ^= 0x01;
  const std::string signature = fixture("update.bin.minisig");
  struct Case {
    std::string name;
    std::vector<std::uint8_t> file;
    std::string signature_file;
    std::string error;  // empty: verifies
  };
  const Case cases[] = {
      {"prehashed (ED)", file, signature, ""},
      {"legacy (Ed)", file, fixture("update.bin.legacy.minisig"), ""},
      {"without the last newline", file, signature.substr(0, signature.size() - 1), ""},
      {"with CRLF line ends", file, std::regex_replace(signature, std::regex("\n"), "\r\n"), ""},
      {"another key", file, fixture("update.bin.stranger.minisig"),
       "The signature was created with a different key than the one provided"},
      {"tampered file", tampered, signature, "The signature verification failed"},
      {"tampered file, legacy", tampered, fixture("update.bin.legacy.minisig"), "The signature verification failed"},
      {"empty file", {}, signature, "The signature verification failed"},
      {"tampered trusted comment", file, fixture("update.bin.comment.minisig"), "The signature verification failed"},
      {"unknown algorithm", file, fixture("update.bin.algorithm.minisig"), "Unexpected signature algorithm"},
  };
  for (const Case& c : cases) {
    const auto verified = verify_minisign(c.file, to_base64(c.signature_file), pubkey);
    // One comparison covers both outcomes: success counts as an empty text, so a signature that
    // verifies when it should be refused fails the case just as a wrong message does.
    EXPECT_EQ(verified ? "" : verified.error(), c.error) << c.name;
    // What the maker's key vouches for besides the file.
    if (verified) {
      EXPECT_EQ(*verified, "timestamp:1700000000\tfile:update.bin\tversion:0.2.1") << c.name;
    }
  }
}

TEST(Minisign, RefusesMalformedSignatures) {
  const std::string pubkey = to_base64(fixture("maker.pub"));
  const auto file = bytes_of(fixture("update.bin"));
  const std::string signature = fixture("update.bin.minisig");
  // Cuts one line out of the signature file without its newline, counting from 0. For index 2 the
  // loop steps past two newlines and the substring ends before the third. The four lines are the
  // untrusted comment, the signature, the trusted comment and the global signature.
  const auto line = [&](int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = signature.find('\n', start) + 1;
    return signature.substr(start, signature.find('\n', start) - start);
  };
  const std::string comment = line(0) + "\n";
  // The first three texts fail as base64; dropping one character, for example, leaves a length
  // that is no multiple of 4. The later ones decode but are not a well-formed signature file. The
  // cut to 96 characters is still whole base64, yet gives 72 bytes where a minisign signature has
  // 74 (2 + 8 + 64).
  const std::pair<std::string, std::string> cases[] = {
      // Not base64 at all: most likely the signature file itself was pasted, not its encoding.
      {signature, kDecodeFailure},
      {to_base64(signature) + "!", kDecodeFailure},
      {to_base64(signature).substr(1), kDecodeFailure},
      {"", kInvalidEncoding},
      {to_base64("just some text"), kInvalidEncoding},
      {to_base64(line(1) + "\n" + line(2) + "\n" + line(3) + "\n"), kInvalidEncoding},
      {to_base64("note: x\n" + line(1) + "\n" + line(2) + "\n" + line(3) + "\n"), kInvalidEncoding},
      {to_base64(comment + line(1).substr(0, 96) + "\n" + line(2) + "\n" + line(3) + "\n"), kInvalidEncoding},
      {to_base64(comment + line(1) + "\ncomment: x\n" + line(3) + "\n"), kInvalidEncoding},
      {to_base64(comment + line(1) + "\n" + line(2) + "\n" + line(3) + "\n\n"), kInvalidEncoding},
      {to_base64(comment + line(1) + "\n" + line(2) + "\n" + to_base64("short") + "\n"), kInvalidEncoding},
      {to_base64(comment + line(1) + "\n" + line(2) + "\n"), kInvalidEncoding},
  };
  for (const auto& [signature_base64, error] : cases) {
    const auto verified = verify_minisign(file, signature_base64, pubkey);
    ASSERT_FALSE(verified) << signature_base64;
    EXPECT_EQ(verified.error(), error) << signature_base64;
  }
}

TEST(Minisign, RefusesAMalformedPublicKey) {
  const auto file = bytes_of(fixture("update.bin"));
  const std::string signature = to_base64(fixture("update.bin.minisig"));
  const std::string pub = fixture("maker.pub");
  // Takes the second line without its newline, which relies on the file ending in exactly one.
  // With the first newline at p the line has size - p - 2 characters: a size of 6 and p = 1 give
  // 3.
  const std::string key_line = pub.substr(pub.find('\n') + 1, pub.size() - pub.find('\n') - 2);
  // "EX" and 40 letters make 42 bytes, the length of a real key (2 + 8 + 32), so only the
  // algorithm is wrong there. The cut to 40 characters leaves 30 bytes.
  const std::pair<std::string, std::string> cases[] = {
      {pub, "The updater public key is not valid base64"},
      {to_base64(key_line), kInvalidEncoding},
      {to_base64("untrusted comment: k\n" + key_line.substr(0, 40) + "\n"), kInvalidEncoding},
      // A key of an algorithm that minisign never made.
      {to_base64("untrusted comment: k\n" + to_base64("EX" + std::string(40, 'k')) + "\n"), kInvalidEncoding},
  };
  for (const auto& [pubkey, error] : cases) {
    const auto verified = verify_minisign(file, signature, pubkey);
    ASSERT_FALSE(verified) << pubkey;
    EXPECT_EQ(verified.error(), error) << pubkey;
  }
}

}  // namespace
}  // namespace stillwander
