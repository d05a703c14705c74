/*
 * Answers the `app` group's page commands. Listener registration and removal are forwarded to the
 * AppListeners object shared with native code. shell_version comes from a constant. version, name,
 * identifier and bundle_type are read from the host's context, which setup() must have stored.
 * answer() returns nothing for commands the group does not take, and handle() turns that into
 * `false` and any other result into a resolve or a reject.
 */
#include "groups/app/app_group.h"

#include <keel/context.h>
#include <keel/host.h>

#include "bridge/args.h"
#include "groups/app/shell_version.h"

namespace keel {

AppGroup::AppGroup(std::shared_ptr<AppListeners> listeners, std::optional<BundleProbe> probe)
    : CommandGroup("app"), listeners_(std::move(listeners)), probe_(std::move(probe)) {}

Result<void> AppGroup::setup(Host& host, const Json& settings) {
    (void)settings;
    host_ = &host;
    return {};
}

// Both listener commands read the same `event` and `handler` arguments and key the listener by the
// calling web view. Removing an unregistered listener still answers null.
Result<Json> AppGroup::listener_call(const CallRecord& call, bool add) {
    const std::string_view command = add ? "register_listener" : "remove_listener";
    auto event = string_arg(call, command, "event");
    if (!event) return event.error();
    auto handler = u32_arg(call, command, "handler");
    if (!handler) return handler.error();
    AppListeners::Listener listener{call.webview_label, std::move(*event), *handler};
    if (add) {
        KEEL_TRY(listeners_->add(std::move(listener)));
    } else {
        listeners_->remove(listener);
    }
    return Json(nullptr);
}

std::optional<Result<Json>> AppGroup::answer(const CallRecord& call) {
    using Answer = Result<Json>;
    const std::string& command = call.command;
    if (command == "register_listener" || command == "remove_listener") {
        return listener_call(call, command == "register_listener");
    }
    if (command == "shell_version") return Answer(Json(std::string(shell_version)));
    // Any other command returns nothing so dispatch can report it as not found.
    if (command != "version" && command != "name" && command != "identifier" && command != "bundle_type") {
        return std::nullopt;
    }
    // Only the context-based commands need setup(); shell_version and the listener commands work
    // without it.
    if (host_ == nullptr) return Answer(make_error("the app group is not set up"));
    const AppContext& context = host_->context();
    if (command == "version") return Answer(Json(context.package.version.to_string()));
    if (command == "name") return Answer(Json(context.package.name));
    if (command == "identifier") return Answer(Json(context.config.identifier));
    // An injected probe is used as given; otherwise the process is probed again on every call. No
    // recognised type answers JSON null.
    const auto type = bundle_type(probe_ ? *probe_ : probe_bundle(context.package.package_name));
    return Answer(type ? Json(*type) : Json(nullptr));
}

bool AppGroup::handle(CallRecord& call) {
    const auto result = answer(call);
    if (!result) return false;
    if (*result) {
        call.responder.resolve(**result);
    } else {
        call.responder.reject(result->message());
    }
    return true;
}

}  // namespace keel
