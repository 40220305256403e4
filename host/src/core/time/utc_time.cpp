#include "core/time/utc_time.hpp"

#include <chrono>
#include <cstdio>

namespace stillwander {

// The calendar of <chrono> rather than the C library's: the same on every platform, and with no
// upper limit on the year (Windows' gmtime_s refuses dates after 3000).
std::string utc_time_text(std::int64_t ms_since_epoch, UtcStyle style) {
  using namespace std::chrono;
  const sys_time<milliseconds> moment{milliseconds(ms_since_epoch)};
  const sys_days day = floor<days>(moment);
  const year_month_day date(day);
  const hh_mm_ss time(moment - day);

  const bool extended = style == UtcStyle::kExtendedMillis;
  const char* const date_mark = extended ? "-" : "";
  const char* const time_mark = extended ? ":" : "";
  char part[32];
  std::snprintf(part, sizeof part, "%04d%s%02u%s%02uT%02d%s%02d%s%02d", static_cast<int>(date.year()), date_mark,
                static_cast<unsigned>(date.month()), date_mark, static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), time_mark, static_cast<int>(time.minutes().count()), time_mark,
                static_cast<int>(time.seconds().count()));
  std::string text = part;
  if (style != UtcStyle::kCompact) {
    std::snprintf(part, sizeof part, ".%03d", static_cast<int>(time.subseconds().count()));
    text += part;
  }
  return text + 'Z';
}

}  // namespace stillwander
