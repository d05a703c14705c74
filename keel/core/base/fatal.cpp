/*
 * Writes fatal error reports to standard error, tagged with a per-thread name, and ends the
 * process.
 */
#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace keel {

namespace {
thread_local std::string report_thread_name = "main";
}

void set_thread_name_for_reports(std::string_view name) {
    report_thread_name = std::string(name);
}

void report_fatal(std::string_view message) {
    std::string line = "fatal error in thread '" + report_thread_name + "': ";
    line.append(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void fatal(std::string_view message) {
    report_fatal(message);
    // _Exit runs no atexit handlers or destructors, so the flush above is what gets the line out.
    std::_Exit(fatal_exit_status);
}

}  // namespace keel
