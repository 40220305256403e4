/*
 * Builds the CSV text of the history in memory, one record per event after the header. Text fields
 * go through csv_field so that their content cannot split a record.
 */
#include "core/history/history_csv.hpp"

#include "core/time/utc_time.hpp"

namespace stillwander {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string csv_field(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string quoted = "\"";
  for (const char c : value) {
    // Doubled, a quote does not end the field: a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string history_csv(std::span<const HistoryEvent> events) {
  std::string csv = "when,what,break_type,planned_seconds,actual_seconds";
  csv += kLineEnd;
  for (const auto& event : events) {
    csv += csv_field(utc_time_text(event.when_ms, UtcStyle::kExtendedMillis));
    csv += ',';
    csv += csv_field(event.what);
    csv += ',';
    csv += csv_field(event.break_type.value_or(""));
    csv += ',';
    // Whole numbers hold no comma, quote or line break, so they skip csv_field.
    csv += std::to_string(event.planned_seconds);
    csv += ',';
    csv += std::to_string(event.actual_seconds);
    csv += kLineEnd;
  }
  return csv;
}

}  // namespace stillwander
