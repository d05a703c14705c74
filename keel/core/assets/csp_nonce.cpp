/*
 * Makes random nonces from the system entropy source and writes them into a page in place of
 * placeholders. It returns the values used, so the caller can list them in the policy.
 */
#include "assets/csp_nonce.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/random.h>

namespace keel {

Result<std::uint64_t> os_entropy_nonce() {
    std::array<std::uint8_t, 8> bytes{};
    if (getentropy(bytes.data(), bytes.size()) != 0) {
        return make_error(std::string("the entropy source failed: ") + std::strerror(errno));
    }
    std::uint64_t value = 0;
    // The bytes fold big-endian: the first byte ends up as the top eight bits.
    for (const std::uint8_t byte : bytes) value = (value << 8) | byte;
    return value;
}

Result<std::vector<std::uint64_t>> replace_nonce_placeholders(std::string& text, std::string_view placeholder,
                                                              const NonceSource& nonces) {
    std::vector<std::uint64_t> used;
    std::size_t at = text.find(placeholder);
    while (at != std::string::npos) {
        auto nonce = nonces();
        if (!nonce) return nonce.error();
        const std::string digits = std::to_string(*nonce);
        text.replace(at, placeholder.size(), digits);
        used.push_back(*nonce);
        // Searching resumes after the inserted digits, so they are never rescanned.
        at = text.find(placeholder, at + digits.size());
    }
    return used;
}

}  // namespace keel
