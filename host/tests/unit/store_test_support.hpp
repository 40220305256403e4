#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/threading/scheduler.hpp"

namespace stillwander::testing {

using std::chrono::milliseconds;

// A scheduler on a clock that moves only when the test says so. Tasks run in the order they
// fall due, each with the clock at its due time.
class ManualScheduler final : public Scheduler {
 public:
  std::unique_ptr<Pending> schedule(milliseconds delay, Task task) override {
    auto entry = std::make_shared<Entry>(Entry{now_ + delay, std::move(task)});
    entries_.push_back(entry);
    return std::make_unique<Handle>(entry);
  }

  void advance(milliseconds by) {
    const milliseconds until = now_ + by;
    while (auto due = next_due(until)) {
      now_ = due->at;
      Task task = std::exchange(due->task, nullptr);
      ++ran_;
      task();
    }
    now_ = until;
  }

  milliseconds now() const { return now_; }
  int ran() const { return ran_; }
  int pending() const {
    int count = 0;
    for (const auto& entry : entries_) count += entry->task != nullptr;
    return count;
  }

 private:
  struct Entry {
    milliseconds at;
    Task task;  // empty once run or cancelled
  };
  struct Handle final : Pending {
    explicit Handle(std::shared_ptr<Entry> entry) : entry(std::move(entry)) {}
    ~Handle() override { entry->task = nullptr; }
    std::shared_ptr<Entry> entry;
  };

  std::shared_ptr<Entry> next_due(milliseconds until) {
    std::shared_ptr<Entry> first;
    for (const auto& entry : entries_) {
      if (entry->task && entry->at <= until && (!first || entry->at < first->at)) first = entry;
    }
    return first;
  }

  milliseconds now_{0};
  int ran_ = 0;
  std::vector<std::shared_ptr<Entry>> entries_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "stillwander-store-XXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

// The names of a folder's entries, sorted.
inline std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

inline std::vector<std::string> ScratchFolder::entries() const { return folder_entries(path_); }

inline std::optional<std::string> file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs `body` in a child process, after `prepare` (which answers an empty text, or why the child
// cannot go on). Answers what the child wrote to stderr followed by the text the body returned;
// the child's settings die with it.
inline std::string in_child(const std::function<std::string()>& prepare, const std::function<std::string()>& body) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(pipe_ends[0]);
    ::dup2(pipe_ends[1], STDERR_FILENO);
    std::string answer = prepare();
    if (answer.empty()) answer = body();
    for (std::string_view rest = answer; !rest.empty();) {
      const ssize_t written = ::write(pipe_ends[1], rest.data(), rest.size());
      if (written <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return answer;
}

// In a child in which no regular file can grow past `limit` bytes: a write beyond it fails with
// EFBIG (the signal that would kill the writer is ignored). This makes a write fail for real,
// even for root.
inline std::string in_child_with_file_size_limit(rlim_t limit, const std::function<std::string()>& body) {
  return in_child(
      [limit] {
        const rlimit rlimit_value{limit, limit};
        std::signal(SIGXFSZ, SIG_IGN);
        return ::setrlimit(RLIMIT_FSIZE, &rlimit_value) == 0 ? std::string() : std::string("setrlimit failed");
      },
      body);
}

}  // namespace stillwander::testing
