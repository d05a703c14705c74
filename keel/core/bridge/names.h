#pragma once

// Names on the bridge's wire. The page scripts use the same names; changing
// one here means changing it there.

#include <string_view>

namespace keel::wire {

inline constexpr std::string_view callback_header = "Keel-Callback";
inline constexpr std::string_view error_header = "Keel-Error";
inline constexpr std::string_view key_header = "Keel-Key";
inline constexpr std::string_view reply_header = "Keel-Reply";
inline constexpr std::string_view channel_id_header = "Keel-Channel-Id";

// The bridge object's global property and the message channel's key field.
inline constexpr std::string_view bridge_object = "__KEEL_BRIDGE__";
inline constexpr std::string_view key_field = "__KEEL_KEY__";

// Large channel messages are pulled by the page with this command.
inline constexpr std::string_view channel_group = "keel_channel";
inline constexpr std::string_view channel_fetch = "fetch";
inline constexpr std::string_view channel_fetch_full = "plugin:keel_channel|fetch";

// Prefix of a group command: "plugin:{group}|{command}".
inline constexpr std::string_view group_prefix = "plugin:";

}  // namespace keel::wire
