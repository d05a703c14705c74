#pragma once

// The shell's own command groups, in the order the application registers
// them. Groups whose commands are not built yet answer every call with
// "Command {command} not found" through dispatch.

#include <memory>
#include <string_view>
#include <vector>

#include <keel/command_group.h>

namespace keel {

class EventBus;
class ChannelDataQueue;

// Names of the shell's groups in registration order.
inline constexpr std::string_view shell_group_names[] = {"path", "event",     "window", "webview",
                                                         "app",  "resources", "image",  "menu"};

// Events go out through `events`; large channel messages (menu item
// handlers) wait in `channels`.
std::vector<std::unique_ptr<CommandGroup>> make_shell_groups(const std::shared_ptr<EventBus>& events,
                                                             const std::shared_ptr<ChannelDataQueue>& channels);

}  // namespace keel
