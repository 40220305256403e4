#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/bridge/caller.hpp"
#include "core/bridge/json.hpp"
#include "core/bridge/message_sink.hpp"

namespace stillwander {

// A failure of one command, with the text the page receives. Thrown only inside a command
// handler; the dispatcher turns it into the call's rejection, so it never leaves the bridge.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& text) : std::runtime_error(text), text_(text) {}
  // The whole text: what() stops at a NUL byte, and a text may quote the page's own strings.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The text of a failure of the command `command` as a whole: "Command <name>: <problem>".
std::string command_failure(std::string_view command, std::string_view problem);

// The keyword arguments of one call, read with the command's name at hand so that every
// missing or wrong-typed argument is reported as `Command <name>: ...` naming the key; and who
// made the call, for the commands that act on the caller's own window.
class Args {
 public:
  Args(std::string command, Json object, std::weak_ptr<MessageSink> origin = {}, Caller caller = {})
      : command_(std::move(command)),
        object_(std::move(object)),
        origin_(std::move(origin)),
        caller_(std::move(caller)) {}

  const std::string& command() const { return command_; }
  const Caller& caller() const { return caller_; }
  const Json& json() const { return object_; }
  bool has(std::string_view key) const { return find(key) != nullptr; }

  template <typename T>
  T required(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail(key, "is missing");
    return convert<T>(key, *value);
  }

  // Absent and null both mean "not given".
  template <typename T>
  std::optional<T> optional(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return convert<T>(key, *value);
  }

  // Any JSON value, present or not (absent reads as null).
  Json value(std::string_view key) const {
    const Json* value = find(key);
    return value ? *value : Json();
  }

  // A channel that the page passed under `key` (its client writes channels as
  // "__CHANNEL__:<id>"); messages sent on it go back to the calling page only.
  Channel channel(std::string_view key) const;

  // The object under `key`, to read as arguments of their own: a failure names the argument and
  // then the member, "Command <name>: argument `event` member `when` is missing". Anything but an
  // object under `key` fails with `not_an_object`.
  Args object(std::string_view key, std::string_view not_an_object = "must be an object") const;

  [[noreturn]] void fail(std::string_view key, std::string_view problem) const {
    throw CommandError(command_failure(command_, place_ + " `" + std::string(key) + "` " + std::string(problem)));
  }

 private:
  const Json* find(std::string_view key) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
  }

  template <typename T>
  T convert(std::string_view key, const Json& value) const;

  std::string command_;
  Json object_;
  std::weak_ptr<MessageSink> origin_;
  Caller caller_;
  // What a failure says before the key: "argument", or for a member of an object argument
  // "argument `event` member".
  std::string place_ = "argument";
};

template <typename T>
T Args::convert(std::string_view key, const Json& value) const {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) fail(key, "must be a string");
    return value.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) fail(key, "must be a boolean");
    return value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!value.is_number_integer()) fail(key, "must be an integer");
    const bool fits = value.is_number_unsigned() ? std::in_range<T>(value.get<std::uint64_t>())
                                                 : std::in_range<T>(value.get<std::int64_t>());
    if (!fits) fail(key, "is out of range");
    return value.get<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) fail(key, "must be a number");
    return value.get<T>();
  } else if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else {
    static_assert(sizeof(T) == 0, "unsupported argument type");
  }
}

}  // namespace stillwander
