#pragma once

// The application context is large and built in one piece, so it is made on
// a thread of its own with a big stack while the main thread waits.

#include <cstddef>
#include <functional>

#include <keel/context.h>
#include <keel/result.h>

namespace marltide {

inline constexpr std::size_t context_thread_stack_bytes = 8 * 1024 * 1024;
inline constexpr const char* context_thread_name = "app-context";

using ContextFactory = std::function<keel::Result<keel::AppContext>()>;

// Runs the factory on the context thread and returns what it made. If the
// thread cannot be started, or the factory fails (the thread then writes its
// own fatal report), the process ends with status 101.
keel::AppContext build_context_on_thread(const ContextFactory& make_context);

}  // namespace marltide
