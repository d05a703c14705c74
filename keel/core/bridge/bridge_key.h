#pragma once

// The per-process bridge key: 16 bytes from the OS random source, Z85-encoded
// to 20 characters. Only frames into which the bridge scripts were injected
// know it, so a call that carries it comes from such a frame.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <keel/result.h>

namespace keel {

inline constexpr std::size_t bridge_key_bytes = 16;
inline constexpr std::size_t bridge_key_length = 20;

// Fills the buffer from getrandom(2), or from /dev/urandom where that system
// call is unavailable. The error names the OS error.
Result<void> fill_from_os_random(std::span<std::uint8_t> buffer);

Result<std::string> make_bridge_key();

// Byte-for-byte comparison whose time does not depend on where the texts
// differ, so a page cannot find the key by timing its guesses.
bool bridge_keys_match(std::string_view received, std::string_view expected);

}  // namespace keel
