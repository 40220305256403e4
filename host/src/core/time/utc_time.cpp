#include "core/time/utc_time.hpp"

#include <cstdio>
#include <ctime>

namespace stillwander {

std::string utc_time_text(std::int64_t ms_since_epoch, UtcStyle style) {
  const std::time_t seconds = static_cast<std::time_t>(ms_since_epoch / 1000);
  const int millis = static_cast<int>(ms_since_epoch % 1000);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char date_time[32];
  std::strftime(date_time, sizeof date_time, style == UtcStyle::kExtendedMillis ? "%Y-%m-%dT%H:%M:%S" : "%Y%m%dT%H%M%S",
                &utc);
  char text[48];
  if (style == UtcStyle::kCompact)
    std::snprintf(text, sizeof text, "%sZ", date_time);
  else
    std::snprintf(text, sizeof text, "%s.%03dZ", date_time, millis);
  return text;
}

}  // namespace stillwander
