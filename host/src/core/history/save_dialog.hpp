#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace stillwander {

// Where the user chose to save a file; nullopt when the dialog was cancelled. A failure of the
// dialog itself is its reason.
using SaveChoice = std::expected<std::optional<std::filesystem::path>, std::string>;

// The desktop's own dialog that asks where to save a file. The page never names a path: the
// user picks it here.
class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  // On the main thread. Shows the dialog over the window labelled `window_label` (on its own if
  // no such window is open), with `suggested_name` filled in, and asks before replacing a file.
  // `answer` runs once, later, on the main thread; not at all if the dialog goes away first.
  virtual void ask(const std::string& window_label, const std::string& suggested_name,
                   std::function<void(SaveChoice)> answer) = 0;
};

}  // namespace stillwander
