/*
 * Handles the `resources` group's one command, close. handle turns close's result into a null
 * answer or a rejection. close reads the rid and closes it in the host's resource tables, keyed by
 * the caller's web view and window labels.
 */
#include "groups/resources/resources_group.h"

#include <keel/host.h>
#include <keel/resources.h>

#include "bridge/args.h"

namespace keel {

ResourcesGroup::ResourcesGroup() : CommandGroup("resources") {}

Result<void> ResourcesGroup::setup(Host& host, const Json& settings) {
    (void)settings;
    host_ = &host;
    return {};
}

bool ResourcesGroup::handle(CallRecord& call) {
    if (call.command != "close") return false;
    const auto closed = close(call);
    if (closed) {
        call.responder.resolve(Json(nullptr));
    } else {
        call.responder.reject(closed.message());
    }
    return true;
}

Result<void> ResourcesGroup::close(const CallRecord& call) {
    auto rid = u32_arg(call, "close", "rid");
    if (!rid) return rid.error();
    // A host_ still null because setup has not run, and a host without tables, both give the same
    // error.
    ResourceTables* tables = host_ == nullptr ? nullptr : host_->resources();
    if (tables == nullptr) return make_error("resource tables are not available");
    return tables->close({call.webview_label, call.window_label}, *rid);
}

}  // namespace keel
