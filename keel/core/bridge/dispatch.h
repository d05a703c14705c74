#pragma once

// Routing of a call that passed the key check and the access decision: group
// commands ("plugin:{group}|{command}") go to their group, every other name
// to the application's command handler. Every call ends with one answer.

#include <optional>
#include <string_view>

#include <keel/app.h>
#include <keel/call.h>

#include "bridge/group_store.h"

namespace keel {

struct GroupCommand {
    std::string_view group;
    std::string_view command;  // empty when the name has no "|"
};

// The group and bare command of a name that starts with "plugin:" (exact
// case); pieces after a second "|" are ignored. Nothing for other names.
std::optional<GroupCommand> split_group_command(std::string_view name);

// Answers "plugin {group} not found", "Command {command} not found" (the bare
// command for groups, the name as sent for application commands), or leaves
// the answer to the group or handler that took the call.
void dispatch(CallRecord& call, GroupStore& groups, const CommandHandler& app_handler);

}  // namespace keel
