#pragma once

// The `resources` command group:
//   close { rid } -> null, after dropping the resource from the first table
//   that holds it: the calling web view's, its window's, the application's.

#include <keel/command_group.h>

namespace keel {

class ResourcesGroup final : public CommandGroup {
public:
    ResourcesGroup();

    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;

private:
    Result<void> close(const CallRecord& call);

    Host* host_ = nullptr;
};

}  // namespace keel
