#pragma once

#include <cstdint>
#include <string>

namespace stillwander {

// How a moment is written in UTC. File names take the compact forms: they sort by time and hold
// nothing a file system or a shell minds. Exported data takes the extended one, which
// spreadsheets and date libraries read.
enum class UtcStyle {
  kCompact,        // 20261216T164500Z
  kCompactMillis,  // 20261216T164500.123Z
  kExtendedMillis  // 2026-12-16T16:45:00.123Z
};

// `ms_since_epoch` from 0 to the end of the year 9999.
std::string utc_time_text(std::int64_t ms_since_epoch, UtcStyle style);

}  // namespace stillwander
