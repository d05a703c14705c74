#pragma once

// Starting launcher programs (POSIX). The program is looked up in PATH,
// gets /dev/null as standard input, output and error, and inherits no
// descriptor beyond those three. Errors carry the operating system's text.

#include <keel/result.h>

#include "opener/launch_commands.h"

namespace keel {

// Starts the command fully detached: the child forks again and leaves at
// once, and the grandchild starts a new session and runs the program, so
// nothing is left for the caller to reap. Returns once the program has been
// executed; its outcome is not waited for.
Result<void> spawn_detached(const Command& command);

// Runs the command and waits for it. A status other than a zero exit fails
// with "Launcher {command} failed with {status}".
Result<void> run_and_wait(const Command& command);

// "exit status 3" or "signal 9", from a waitpid status.
std::string describe_wait_status(int status);

}  // namespace keel
