#pragma once

// The access decision the bridge makes for every call whose key checked out.

#include <optional>
#include <string>
#include <string_view>

#include <keel/access.h>
#include <keel/call.h>

namespace keel {

// Pages fetch large channel data with this command; it is never subject to
// the tables.
inline constexpr std::string_view channel_fetch_command = "plugin:keel_channel|fetch";

// Runs the lookup for the call under the authority's lock and stores its
// answer in `call.acl`. Returns the refusal text when the call is subject to
// the tables and nothing grants it, nothing when the call may go on.
std::optional<std::string> enforce_access(const AccessAuthority& authority, CallRecord& call);

}  // namespace keel
