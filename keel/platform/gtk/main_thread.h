#pragma once

namespace keel::gtk {

// True on the process's initial thread, the only one that may run GTK.
bool on_process_main_thread();

}  // namespace keel::gtk
