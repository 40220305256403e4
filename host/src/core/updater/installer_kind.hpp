// What a downloaded update file is, told by its first bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace stillwander {

enum class InstallerKind { zip, exe, msi, elf };

// zip: "PK" then 03 04, 05 06 or 07 08, or "PK00PK" 03 04 (a spanned archive's marker);
// exe: "MZ"; msi: the compound-file signature D0 CF 11 E0 A1 B1 1A E1; elf: 7F "ELF".
std::optional<InstallerKind> installer_kind(std::span<const std::uint8_t> file);

}  // namespace stillwander
