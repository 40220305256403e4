/*
 * Turns a received hand-off into a line of text and a JSON payload. Reporting writes and flushes
 * the line first, then emits the event with the payload.
 */
#include "core/single_instance/handoff_report.hpp"

#include <cstdio>

#include "core/config/config.hpp"

namespace stillwander {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as below 0x20 and UTF-8 letters would be escaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else
          out += c;
    }
  }
  return out + '"';
}

}  // namespace

std::string handoff_diagnostic_line(const Handoff& handoff) {
  std::string line(config::kProductName);
  line += ", [";
  for (std::size_t i = 0; i < handoff.args.size(); ++i) {
    if (i > 0) line += ", ";
    line += quoted(handoff.args[i]);
  }
  line += "], " + handoff.cwd + "\n";
  return line;
}

Json single_instance_payload(const Handoff& handoff) {
  // The object type orders members by name, and "args" comes before "cwd".
  return Json{{"args", handoff.args}, {"cwd", handoff.cwd}};
}

void report_handoff(const Handoff& handoff, EventHub& events, std::FILE* out) {
  const std::string line = handoff_diagnostic_line(handoff);
  std::fwrite(line.data(), 1, line.size(), out);
  // Output to a pipe or file is usually buffered; flushing makes the line visible now, not when
  // the buffer fills.
  std::fflush(out);
  events.emit(kSingleInstanceEvent, single_instance_payload(handoff));
}

}  // namespace stillwander
