#pragma once

// Z85, the Base-85 text encoding with the published standard alphabet: four
// bytes become five characters, so input lengths are multiples of 4 (bytes)
// and 5 (text).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <keel/result.h>

namespace keel {

inline constexpr std::string_view z85_alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

Result<std::string> z85_encode(std::span<const std::uint8_t> bytes);
Result<std::vector<std::uint8_t>> z85_decode(std::string_view text);

}  // namespace keel
