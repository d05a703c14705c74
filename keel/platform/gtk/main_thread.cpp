/*
 * Compares the calling thread's kernel id with the process id to recognise the process's initial
 * thread.
 */
#include "main_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace keel::gtk {

bool on_process_main_thread() {
    return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

}  // namespace keel::gtk
