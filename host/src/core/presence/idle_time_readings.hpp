// When to read an idle time that can only be asked for, never watched (X11's MIT-SCREEN-SAVER
// extension), and what each reading tells.
#pragma once

#include <chrono>
#include <optional>

namespace stillwander {

// Readings are rare: never closer than kReadingGap apart, and while the user is present none
// before the threshold could be reached. While idle is reported, each reading looks for the
// return: input since the report has moved the last input later. All times are milliseconds on
// a monotonic clock.
class IdleTimeReadings {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kReadingGap = std::chrono::seconds(15);

  enum class Change { kNone, kIdle, kActive };
  struct Outcome {
    Change change = Change::kNone;
    Ms next_reading_in{0};
  };

  // A new threshold keeps an idle report standing until input comes; only stop() forgets it.
  void set_threshold(Ms threshold) { threshold_ = threshold; }
  void stop() { report_ = std::nullopt; }

  // How long from `now` until a reading may be taken: at once, unless one was taken lately.
  Ms wait_before_reading(Ms now) const;
  // `idle` read at `now`: what changed, and when to read again.
  Outcome read(Ms now, Ms idle);

 private:
  struct Report {
    Ms last_input;  // as read when idle was reported
    Ms read_at;
  };

  Ms threshold_{0};
  std::optional<Ms> last_reading_;
  std::optional<Report> report_;  // while idle is reported
};

}  // namespace stillwander
