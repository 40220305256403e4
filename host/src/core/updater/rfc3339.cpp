/*
 * Parses a date-time strictly from left to right and rebuilds it from the parsed numbers, so
 * spellings that differ only in letter case, trailing fraction zeros or the form of a zero offset
 * come out as the same text. One reader holds the position and the first error, and each field is
 * read only if the one before it succeeded. The time is not converted to UTC: a non-zero offset is
 * checked and written back as it came.
 */
#include "core/updater/rfc3339.hpp"

#include <optional>

namespace stillwander {
namespace {

// Fills with zeros on the left, so padded(7, 2) gives "07". The width test matters because the
// sizes are unsigned: without it, a text longer than the width would wrap to a huge count.
std::string padded(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// Reads the text left to right; a step that fails answers nullopt and keeps the reason.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Takes exactly `count` digits, so "7" followed by "-" is refused as a month. The range is
  // inclusive and is tested after the digits are consumed, which lets the message quote the
  // number: "13" as a month gives "the month 13 is out of range 1..12".
  std::optional<int> digits(std::size_t count, const std::string& what, int low, int high) {
    // pos_ never passes the end of the text, so this subtraction cannot wrap.
    if (text_.size() - pos_ < count) return fail("the " + what + " is missing");
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return fail("the " + what + " must be " + std::to_string(count) + " digits");
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    if (value < low || value > high)
      return fail("the " + what + " " + std::to_string(value) + " is out of range " + std::to_string(low) + ".." +
                  std::to_string(high));
    return value;
  }

  // Consumes one character and returns which of the choices it was. The position in the message
  // counts from 1, while pos_ counts from 0.
  std::optional<char> one_of(std::string_view choices, const std::string& what) {
    if (pos_ == text_.size() || choices.find(text_[pos_]) == std::string_view::npos)
      return fail("expected " + what + " at position " + std::to_string(pos_ + 1));
    return text_[pos_++];
  }

  std::string run_of_digits() {
    std::string digits;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') digits += text_[pos_++];
    return digits;
  }

  // For optional parts: a mismatch consumes nothing and records no error, unlike one_of.
  bool accept(char c) {
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool at_end() const { return pos_ == text_.size(); }
  const std::string& error() const { return error_; }

  // Keeps the first reason and ignores later ones, so the message points at the earliest problem.
  // Returning nullopt lets callers fail in a single return statement.
  std::nullopt_t fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

// The month must already be within 1..12, since it indexes the table directly. By the leap rule,
// 2000 and 2024 give February 29 days, while 1900 gives 28.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The offset as written back: "Z" when zero, else "+HH:MM" / "-HH:MM"; nullopt when malformed.
std::optional<std::string> read_offset(Reader& in) {
  const auto sign = in.one_of("Zz+-", "an offset ('Z', '+' or '-')");
  if (!sign) return std::nullopt;
  if (*sign == 'Z' || *sign == 'z') return "Z";
  const auto hour = in.digits(2, "offset hour", 0, 23);
  if (!hour || !in.one_of(":", "':' in the offset")) return std::nullopt;
  const auto minute = in.digits(2, "offset minute", 0, 59);
  if (!minute) return std::nullopt;
  // The sign is dropped for a zero offset, so "+00:00" and "-00:00" both become "Z".
  if (*hour == 0 && *minute == 0) return "Z";
  return std::string(1, *sign) + padded(*hour, 2) + ":" + padded(*minute, 2);
}

}  // namespace

std::expected<std::string, std::string> normalise_rfc3339(std::string_view text) {
  Reader in(text);
  const auto year = in.digits(4, "year", 0, 9999);
  // From here each condition tests the previous field first. After a failure the rest
  // short-circuit to nullopt without moving the reader, and the error it holds is still the one
  // that stopped the chain.
  const auto month = year && in.one_of("-", "'-'") ? in.digits(2, "month", 1, 12) : std::nullopt;
  const auto day = month && in.one_of("-", "'-'") ? in.digits(2, "day", 1, 31) : std::nullopt;
  // 1..31 was checked above; this adds the limit of the actual month. The day itself stays set, so
  // the failure shows only in the reader's error, which is why the hour's condition also tests
  // that the error is empty.
  if (day && *day > days_in_month(*year, *month))
    in.fail("the day " + std::to_string(*day) + " is out of range for month " + std::to_string(*month));
  const auto hour = day && in.error().empty() && in.one_of("Tt", "'T'") ? in.digits(2, "hour", 0, 23) : std::nullopt;
  const auto minute = hour && in.one_of(":", "':'") ? in.digits(2, "minute", 0, 59) : std::nullopt;
  // Leap seconds are refused: the clocks we compare with cannot represent them.
  const auto second = minute && in.one_of(":", "':'") ? in.digits(2, "second", 0, 59) : std::nullopt;
  // A second exists only if every field before it was read, so this one test makes all the
  // dereferences below valid.
  if (!second) return std::unexpected(in.error());

  std::string fraction;
  if (in.accept('.')) {
    // The dot is kept in the text, so a size of 1 means no digits. ".500" is trimmed to ".5", and
    // ".000" shrinks to "." and is then cleared. The dot also stops the trimming loop before the
    // string runs empty.
    fraction = "." + in.run_of_digits();
    if (fraction.size() == 1) return std::unexpected(std::string("the fraction of a second has no digits"));
    while (fraction.back() == '0') fraction.pop_back();
    if (fraction.size() == 1) fraction.clear();
  }
  const auto offset = read_offset(in);
  if (!offset) return std::unexpected(in.error());
  if (!in.at_end()) return std::unexpected(std::string("unexpected text after the date-time"));
  return padded(*year, 4) + "-" + padded(*month, 2) + "-" + padded(*day, 2) + "T" + padded(*hour, 2) + ":" +
         padded(*minute, 2) + ":" + padded(*second, 2) + fraction + *offset;
}

}  // namespace stillwander
