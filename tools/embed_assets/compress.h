#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <keel/result.h>

namespace keel::embed {

// Brotli at its best quality and largest standard window.
Result<std::vector<std::uint8_t>> brotli_compress_best(std::string_view bytes);

}  // namespace keel::embed
