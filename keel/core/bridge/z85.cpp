/*
 * Encodes bytes as Z85 text and decodes it back, four bytes to five characters. The decoder reads
 * characters through a table built at compile time from z85_alphabet. Lengths that are not whole
 * groups are refused rather than padded.
 */
#include "bridge/z85.h"

#include <array>

namespace keel {

namespace {

constexpr std::uint32_t base = 85;

// Character to digit, 0xFF for characters outside the alphabet.
constexpr std::array<std::uint8_t, 256> make_digit_table() {
    // Every byte starts as 0xFF, "not a digit". Only the 85 alphabet characters get their index.
    std::array<std::uint8_t, 256> table{};
    table.fill(0xFF);
    for (std::size_t i = 0; i < z85_alphabet.size(); ++i) {
        table[static_cast<unsigned char>(z85_alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}
constexpr auto digit_table = make_digit_table();

}  // namespace

Result<std::string> z85_encode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 4 != 0) return make_error("Z85 input length must be a multiple of 4");
    std::string out;
    out.reserve(bytes.size() / 4 * 5);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Each group of four bytes is read as one big-endian 32-bit number.
        std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                              (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
        std::array<char, 5> chunk{};
        // Digits are filled from the last position back, so the most significant digit comes
        // first. The value 86 gives digits 0,0,0,1,1, that is "00011".
        for (std::size_t d = 5; d-- > 0;) {
            chunk[d] = z85_alphabet[value % base];
            value /= base;
        }
        out.append(chunk.data(), chunk.size());
    }
    return out;
}

Result<std::vector<std::uint8_t>> z85_decode(std::string_view text) {
    if (text.size() % 5 != 0) return make_error("Z85 text length must be a multiple of 5");
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 5 * 4);
    for (std::size_t i = 0; i < text.size(); i += 5) {
        // 64 bits, because five digits reach 85^5 - 1 = 4437053124, above the 32-bit maximum of
        // 4294967295.
        std::uint64_t value = 0;
        for (std::size_t d = 0; d < 5; ++d) {
            const std::uint8_t digit = digit_table[static_cast<unsigned char>(text[i + d])];
            if (digit == 0xFF) return make_error("invalid Z85 character");
            value = value * base + digit;
        }
        // Groups above 32 bits, which the encoder never writes, are refused.
        if (value > 0xFFFFFFFFu) return make_error("Z85 group out of range");
        // Writes the four bytes back in big-endian order, mirroring the encoder.
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return out;
}

}  // namespace keel
