// What the first instance does with a hand-off: a diagnostic line on its standard output and
// the event `single-instance` for the page. The page keeps no listener for it: a second start
// changes nothing the user sees.
#pragma once

#include <cstdio>
#include <string>

#include "core/bridge/event_hub.hpp"
#include "core/bridge/json.hpp"
#include "core/single_instance/handoff.hpp"

namespace stillwander {

inline constexpr const char* kSingleInstanceEvent = "single-instance";

// "Stillwander, [\"/usr/bin/stillwander\", \"--flag1\"], /home/ana\n": the arguments as a list of
// quoted texts with quotes, backslashes and control characters escaped.
std::string handoff_diagnostic_line(const Handoff& handoff);

// {"args": [...], "cwd": "..."}, in that key order.
Json single_instance_payload(const Handoff& handoff);

void report_handoff(const Handoff& handoff, EventHub& events, std::FILE* out);

}  // namespace stillwander
