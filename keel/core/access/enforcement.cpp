/*
 * Looks up the call's grants and reads the app-ACL flag under one lock hold. It refuses a call
 * only when it is subject to the tables and has no grant.
 */
#include "access/enforcement.h"

#include <mutex>

namespace keel {

std::optional<std::string> enforce_access(const AccessAuthority& authority, CallRecord& call) {
    bool app_acl = false;
    {
        const std::lock_guard lock(authority.mutex());
        call.acl = authority.resolve_access(call.command, call.window_label, call.webview_label, call.origin);
        app_acl = authority.has_app_acl();
    }
    // For example, "greet" with no app ACL goes on even when the lookup found nothing.
    const bool subject = call.command != channel_fetch_command && (call.command.starts_with("plugin:") || app_acl);
    if (subject && !call.acl) return "Command " + call.command + " not allowed by ACL";
    return std::nullopt;
}

}  // namespace keel
