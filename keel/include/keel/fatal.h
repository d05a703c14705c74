#pragma once

// Unrecoverable failures: a report on standard error, then exit status 101.

#include <string_view>

namespace keel {

inline constexpr int fatal_exit_status = 101;

// Names the calling thread in fatal reports ("main" unless set).
void set_thread_name_for_reports(std::string_view name);

// Writes "fatal error in thread '<name>': <message>" to standard error and
// ends the process with status 101. Never returns.
[[noreturn]] void fatal(std::string_view message);

// Writes the report only; the caller decides how the thread ends.
void report_fatal(std::string_view message);

}  // namespace keel
