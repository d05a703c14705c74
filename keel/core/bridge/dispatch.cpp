/*
 * Splits group command names and routes each call either to its command group through GroupStore
 * or to the application's handler, answering with a not-found refusal when neither takes it.
 */
#include "bridge/dispatch.h"

#include <string>

#include "bridge/names.h"

namespace keel {

std::optional<GroupCommand> split_group_command(std::string_view name) {
    if (!name.starts_with(wire::group_prefix)) return std::nullopt;
    name.remove_prefix(wire::group_prefix.size());
    const auto bar = name.find('|');
    // "plugin:x" gives group "x" and an empty command.
    if (bar == std::string_view::npos) return GroupCommand{name, {}};
    const std::string_view command = name.substr(bar + 1);
    // "plugin:fs|read|extra" gives group "fs" and command "read".
    return GroupCommand{name.substr(0, bar), command.substr(0, command.find('|'))};
}

void dispatch(CallRecord& call, GroupStore& groups, const CommandHandler& app_handler) {
    if (const auto target = split_group_command(call.command)) {
        // Copied first, because the views point into call.command, which is overwritten next.
        const std::string group(target->group);
        const std::string bare(target->command);
        call.command = bare;
        const auto taken = groups.route(group, call);
        // Nothing means no group of that name; false means the group declined the command.
        if (!taken) {
            call.responder.reject("plugin " + group + " not found");
        } else if (!*taken) {
            call.responder.reject("Command " + bare + " not found");
        }
        return;
    }
    // Copied before the handler runs, so the refusal names the command as sent even if the handler
    // changes call.command.
    const std::string name = call.command;
    if (!app_handler || !app_handler(call)) call.responder.reject("Command " + name + " not found");
}

}  // namespace keel
