#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "core/presence/quiet.hpp"

namespace stillwander {

// Decides, from what the desktop's sources say, whether the user wants quiet: while any source
// holds, the user is busy. Do-not-disturb outweighs a full-screen window, as the user asked for
// it in so many words. The page is told only when the merged state changes: quiet begins, its
// reason changes, or quiet ends (with the reason of the quiet that ended). A source that repeats
// itself changes nothing. Lives on the main thread.
class QuietTracker {
 public:
  using Emit = std::function<void(const QuietChange&)>;

  explicit QuietTracker(Emit emit) : emit_(std::move(emit)) {}
  QuietTracker(const QuietTracker&) = delete;
  QuietTracker& operator=(const QuietTracker&) = delete;

  void report(QuietSource source, bool quiet);

  // Why it is quiet now; none while it is not.
  std::optional<QuietReason> reason() const { return told_; }

 private:
  std::optional<QuietReason> merged() const;

  Emit emit_;
  std::array<bool, kQuietSources> holds_{};
  // What the page was last told, while quiet.
  std::optional<QuietReason> told_;
};

// The desktop's sources of quiet, reporting to a tracker for as long as this lives.
class QuietSources {
 public:
  virtual ~QuietSources() = default;
};

}  // namespace stillwander
