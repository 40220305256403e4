#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace stillwander::platform {

// The context is built on a thread of its own whose stack is this large, whatever the entry
// thread was given.
inline constexpr std::size_t kContextThreadStackSize = 8 * 1024 * 1024;  // 8,388,608 bytes

// Runs `work` on a new thread with a stack of `stack_size` bytes and waits for it to finish.
// Fails, with the system's reason, only when the thread cannot be created; an exception thrown
// by `work` is carried over and rethrown here.
std::expected<void, std::string> run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work);

}  // namespace stillwander::platform
