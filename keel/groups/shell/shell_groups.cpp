#include "shell/shell_groups.h"

#include "event/event_group.h"

namespace keel {

namespace {

// A registered group that takes no command yet.
class NamedGroup final : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    bool handle(CallRecord& /*call*/) override { return false; }
};

}  // namespace

std::vector<std::unique_ptr<CommandGroup>> make_shell_groups(std::shared_ptr<EventBus> events) {
    std::vector<std::unique_ptr<CommandGroup>> groups;
    for (std::string_view name : shell_group_names) {
        if (name == "event") {
            groups.push_back(std::make_unique<EventGroup>(events));
        } else {
            groups.push_back(std::make_unique<NamedGroup>(std::string(name)));
        }
    }
    return groups;
}

}  // namespace keel
