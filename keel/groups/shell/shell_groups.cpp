/*
 * Builds the shell's command groups in the order of shell_group_names. Each name gets its matching
 * group type, with a NamedGroup placeholder for any name that has none. The event and menu groups
 * share the given event bus. The menu group also receives the channel queue and a reader for
 * images in its calls.
 */
#include "shell/shell_groups.h"

#include "event/event_group.h"
#include "groups/app/app_group.h"
#include "groups/image/image_group.h"
#include "groups/image/image_value.h"
#include "groups/path/path_group.h"
#include "groups/resources/resources_group.h"
#include "menu/menu_group.h"
#include "webview/webview_group.h"
#include "window/window_group.h"

namespace keel {

namespace {

// A registered group that takes no command yet.
class NamedGroup final : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    // Declining every call leaves each one unanswered by this group.
    bool handle(CallRecord& /*call*/) override { return false; }
};

MenuGroupOptions menu_options(std::shared_ptr<ChannelDataQueue> channels) {
    MenuGroupOptions options;
    options.channels = std::move(channels);
    // Menu images are read with read_image_value, given the call and the resource tables the menu
    // passes in.
    options.images = [](const Json& image, const CallRecord& call, const ResourceTables& tables) {
        return read_image_value(image, call, tables, "icon");
    };
    return options;
}

}  // namespace

std::vector<std::unique_ptr<CommandGroup>> make_shell_groups(const std::shared_ptr<EventBus>& events,
                                                             const std::shared_ptr<ChannelDataQueue>& channels) {
    std::vector<std::unique_ptr<CommandGroup>> groups;
    // Walking the names array keeps the returned vector in registration order. Every name now in
    // the array has its own branch, so NamedGroup is reached only for a name added without one.
    for (std::string_view name : shell_group_names) {
        if (name == "event") {
            groups.push_back(std::make_unique<EventGroup>(events));
        } else if (name == "window") {
            groups.push_back(std::make_unique<WindowGroup>());
        } else if (name == "webview") {
            groups.push_back(std::make_unique<WebviewGroup>());
        } else if (name == "menu") {
            groups.push_back(std::make_unique<MenuGroup>(events, menu_options(channels)));
        } else if (name == "path") {
            groups.push_back(std::make_unique<PathGroup>());
        } else if (name == "app") {
            groups.push_back(std::make_unique<AppGroup>());
        } else if (name == "image") {
            groups.push_back(std::make_unique<ImageGroup>());
        } else if (name == "resources") {
            groups.push_back(std::make_unique<ResourcesGroup>());
        } else {
            groups.push_back(std::make_unique<NamedGroup>(std::string(name)));
        }
    }
    return groups;
}

}  // namespace keel
