#pragma once

// A named set of native commands that pages call as "plugin:{name}|{command}".

#include <string>
#include <utility>
#include <vector>

#include <keel/call.h>
#include <keel/json.h>
#include <keel/result.h>

namespace keel {

class Host;

class CommandGroup {
public:
    explicit CommandGroup(std::string name) : name_(std::move(name)) {}
    virtual ~CommandGroup() = default;
    CommandGroup(const CommandGroup&) = delete;
    CommandGroup& operator=(const CommandGroup&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }

    // One-time setup with the group's entry of the configuration's plugin
    // section (null when absent). The group store runs it at most once.
    virtual Result<void> setup(Host& host, const Json& settings) {
        (void)host;
        (void)settings;
        return {};
    }

    // Takes the call, whose command is already the bare command name, and
    // answers it now or later; returns false, without answering, for a
    // command the group does not know.
    virtual bool handle(CallRecord& call) = 0;

    // Scripts every web view runs at document start in its top frame, after
    // the bridge's own scripts.
    [[nodiscard]] virtual std::vector<std::string> page_scripts() const { return {}; }

private:
    std::string name_;
};

}  // namespace keel
