#pragma once

// The shell's URL and file opener, registered by applications that want
// links leaving the app to open in the desktop's browser.

#include <memory>

#include <keel/command_group.h>

namespace keel {

// The opener group; with link handling on, every page gets the script that
// hands leaving links (target "_blank", Ctrl/Shift-click) to it.
std::unique_ptr<CommandGroup> make_url_opener(bool link_handling);

}  // namespace keel
