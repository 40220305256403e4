#include "core/autostart/exec_value.hpp"

#include <string_view>

#include "core/text/path_text.hpp"

namespace stillwander {

namespace {

// The characters that make an argument need quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// The characters that need a backslash inside quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

std::string quoted_argument(std::string_view arg) {
  const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string_view::npos;
  std::string out = quote ? "\"" : "";
  for (const char c : arg) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  if (quote) out += '"';
  return out;
}

// The file format's own escapes for a string value, applied over the quoting.
std::string escaped_string_value(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string exec_value(const LaunchEntry& entry) {
  std::string command = quoted_argument(path_to_utf8(entry.executable));
  for (const std::string& arg : entry.args) command += ' ' + quoted_argument(arg);
  return escaped_string_value(command);
}

}  // namespace stillwander
