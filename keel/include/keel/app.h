#pragma once

// The running application and the builder that makes it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <keel/call.h>
#include <keel/command_group.h>
#include <keel/context.h>
#include <keel/result.h>

namespace keel {

class Menu;

// The application's handler for bare command names. Returns true when it
// took the call (and answered it or will), false to let dispatch answer.
using CommandHandler = std::function<bool(CallRecord&)>;
// Builds the application menu from the running application's context.
using MenuSource = std::function<Result<Menu>(const AppContext&)>;

class App {
public:
    virtual ~App() = default;
    // Sets the group up (once) and appends it to the group store, replacing
    // any group of the same name. A setup failure leaves the store unchanged.
    virtual Result<void> register_group(std::unique_ptr<CommandGroup> group) = 0;
    // Runs the event loop on the main thread; returns the exit status.
    virtual int run() = 0;
};

class Builder {
public:
    // Makes the per-process bridge key; fails when the random source fails.
    static Result<Builder> create();

    // Appends the group, removing an earlier group of the same name first.
    Builder& add_group(std::unique_ptr<CommandGroup> group);
    Builder& set_command_handler(CommandHandler handler);
    Builder& set_menu_source(MenuSource source);
    Builder& set_default_menu(bool on);

    [[nodiscard]] const std::string& bridge_key() const { return key_; }
    [[nodiscard]] const std::vector<std::unique_ptr<CommandGroup>>& groups() const { return groups_; }
    [[nodiscard]] const CommandHandler& command_handler() const { return handler_; }
    [[nodiscard]] const MenuSource& menu_source() const { return menu_source_; }
    [[nodiscard]] bool default_menu() const { return default_menu_; }

    // Builds the running application; must run on the main thread. The
    // platform backend provides it.
    Result<std::unique_ptr<App>> build(AppContext context) &&;

private:
    explicit Builder(std::string key);

    std::string key_;
    std::vector<std::unique_ptr<CommandGroup>> groups_;
    CommandHandler handler_;
    MenuSource menu_source_;
    bool default_menu_ = true;
};

}  // namespace keel
