/*
 * Tells an update file's kind by comparing its opening bytes with fixed signatures, and answers
 * nothing when none matches; the rest of the file is not examined.
 */
#include "core/updater/installer_kind.hpp"

#include <algorithm>
#include <initializer_list>

namespace stillwander {
namespace {

bool starts_with(std::span<const std::uint8_t> file, std::initializer_list<std::uint8_t> prefix) {
  // The size test has to come first, because first() may not ask for more bytes than the span
  // holds; a short or empty file simply does not match.
  return file.size() >= prefix.size() && std::ranges::equal(file.first(prefix.size()), prefix);
}

}  // namespace

std::optional<InstallerKind> installer_kind(std::span<const std::uint8_t> file) {
  if (starts_with(file, {'P', 'K', 0x03, 0x04}) || starts_with(file, {'P', 'K', 0x05, 0x06}) ||
      starts_with(file, {'P', 'K', 0x07, 0x08}) || starts_with(file, {'P', 'K', '0', '0', 'P', 'K', 0x03, 0x04}))
    return InstallerKind::zip;
  if (starts_with(file, {'M', 'Z'})) return InstallerKind::exe;
  if (starts_with(file, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})) return InstallerKind::msi;
  if (starts_with(file, {0x7F, 'E', 'L', 'F'})) return InstallerKind::elf;
  return std::nullopt;
}

}  // namespace stillwander
