#pragma once

// The `app` command group: what pages may learn about the application, and
// its application-event listeners.
//   version, name, identifier, shell_version {} -> string
//   bundle_type {}                              -> "deb" | "appimage" | null
//   register_listener, remove_listener { event, handler } -> null
// The other app commands (showing, hiding, themes, data stores) are not
// granted to pages and are left to dispatch ("Command {command} not found").

#include <memory>
#include <optional>

#include <keel/command_group.h>

#include "groups/app/app_listeners.h"
#include "groups/app/bundle_type.h"

namespace keel {

class AppGroup final : public CommandGroup {
public:
    // `listeners` is shared with the native code that raises application
    // events. `probe` replaces the look at the process (tests).
    explicit AppGroup(std::shared_ptr<AppListeners> listeners = std::make_shared<AppListeners>(),
                      std::optional<BundleProbe> probe = std::nullopt);

    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;

    [[nodiscard]] const std::shared_ptr<AppListeners>& listeners() const { return listeners_; }

private:
    // The call's answer, or nothing for a command the group does not take.
    [[nodiscard]] std::optional<Result<Json>> answer(const CallRecord& call);
    [[nodiscard]] Result<Json> listener_call(const CallRecord& call, bool add);

    std::shared_ptr<AppListeners> listeners_;
    std::optional<BundleProbe> probe_;
    Host* host_ = nullptr;
};

}  // namespace keel
