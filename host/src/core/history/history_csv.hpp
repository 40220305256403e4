#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/history/history_event.hpp"

namespace stillwander {

// One field of a CSV record (RFC 4180): as it is, or in double quotes (each quote doubled)
// when it holds a comma, a quote or a line break.
std::string csv_field(std::string_view value);

// The events as a CSV document, UTF-8 with CRLF line ends: the header
// "when,what,break_type,planned_seconds,actual_seconds", then one line per event, `when` in
// UTC with milliseconds (2027-01-03T18:09:52.123Z) and an empty break type for none.
std::string history_csv(std::span<const HistoryEvent> events);

}  // namespace stillwander
