#pragma once

// Brotli (RFC 7932) decoding into a buffer of a known size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <keel/result.h>

namespace keel {

// Decodes `stream`, which must expand to exactly `expected_size` bytes. The
// output buffer is never grown: a stream that would produce more, less, or
// that is truncated, damaged or followed by stray bytes is an error.
Result<std::vector<std::uint8_t>> brotli_decode_exact(std::span<const std::uint8_t> stream, std::size_t expected_size);

}  // namespace keel
