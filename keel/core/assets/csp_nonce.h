#pragma once

// Nonces for script and style elements that a page marks with a placeholder,
// e.g. <script nonce="{{KEEL_SCRIPT_NONCE}}">. Every response gets new ones.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/result.h>

namespace keel {

inline constexpr std::string_view script_nonce_placeholder = "{{KEEL_SCRIPT_NONCE}}";
inline constexpr std::string_view style_nonce_placeholder = "{{KEEL_STYLE_NONCE}}";

using NonceSource = std::function<Result<std::uint64_t>()>;

// A number made from 8 bytes of the operating system's entropy source.
Result<std::uint64_t> os_entropy_nonce();

// Replaces each occurrence of `placeholder` in `text`, in order, with a new
// nonce written in decimal; returns the nonces used.
Result<std::vector<std::uint64_t>> replace_nonce_placeholders(std::string& text, std::string_view placeholder,
                                                              const NonceSource& nonces);

}  // namespace keel
