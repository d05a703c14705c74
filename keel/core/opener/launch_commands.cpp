/*
 * Builds argument lists for the desktop launchers and joins a list into one message line.
 */
#include "opener/launch_commands.h"

namespace keel {

Command default_handler_command(const std::string& target) {
    return {"xdg-open", target};
}

Command named_application_command(const std::string& target, const std::string& application) {
    return {"gtk-launch", "--", application, target};
}

std::string describe_command(const Command& command) {
    std::string line;
    for (const auto& word : command) {
        // Words are joined with single spaces and are not quoted; an empty command gives an empty
        // line.
        if (!line.empty()) line += ' ';
        line += word;
    }
    return line;
}

}  // namespace keel
