#pragma once

// Identifies a file by its leading bytes (magic numbers).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace keel {

// The media type of a recognised file: images, audio, video, fonts,
// archives, PDF, WebAssembly, and HTML, XML and shell scripts among text.
// Plain text is never reported: text without a signature gives nothing.
std::optional<std::string_view> detect_file_type(std::span<const std::uint8_t> bytes);

}  // namespace keel
