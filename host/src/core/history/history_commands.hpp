#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/history/history_service.hpp"

namespace stillwander {

// "plugin:history|record" {event: {when, what, breakType, plannedSeconds, actualSeconds}} -> null;
// "plugin:history|summary" {from, to, bucket: "day" | "week"} -> {rows, movedAside};
// "plugin:history|clear" -> null; "plugin:history|export" -> {saved: false} or {saved: true, rows}.
// Arguments out of bounds are refused before anything reaches the database.
// `history` must outlive `dispatcher`.
void register_history_commands(Dispatcher& dispatcher, HistoryService& history);

}  // namespace stillwander
