/*
 * Produces the process's bridge key from OS randomness and compares presented keys against it.
 * fill_from_os_random loops over getrandom until the buffer is full and falls back to /dev/urandom
 * only when the call is missing or not permitted. make_bridge_key then Z85-encodes the bytes and
 * wipes the raw copy.
 */
#include "bridge/bridge_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "bridge/z85.h"

namespace keel {

namespace {

std::string os_error_text(int code) {
    std::array<char, 256> buffer{};
    // The GNU strerror_r: returns the text, which may not be in the buffer.
    const char* text = strerror_r(code, buffer.data(), buffer.size());
    return std::string(text) + " (os error " + std::to_string(code) + ")";
}

Result<void> read_urandom(std::span<std::uint8_t> buffer) {
    std::ifstream in("/dev/urandom", std::ios::binary);
    if (!in) return make_error("/dev/urandom: " + os_error_text(errno));
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    // A read shorter than the buffer is an error, so a partly filled key is never used.
    if (in.gcount() != static_cast<std::streamsize>(buffer.size())) {
        return make_error("/dev/urandom: short read");
    }
    return {};
}

}  // namespace

Result<void> fill_from_os_random(std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        // getrandom may return fewer bytes than asked; the next pass continues at the filled
        // offset.
        const ssize_t got = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
        if (got >= 0) {
            filled += static_cast<std::size_t>(got);
            continue;
        }
        const int code = errno;
        // Interrupted by a signal before any bytes arrived: try again.
        if (code == EINTR) continue;
        // Kernels older than 3.17 and some sandboxes lack the system call.
        if (code == ENOSYS || code == EPERM) return read_urandom(buffer);
        return make_error("getrandom: " + os_error_text(code));
    }
    return {};
}

Result<std::string> make_bridge_key() {
    std::array<std::uint8_t, bridge_key_bytes> bytes{};
    if (auto filled = fill_from_os_random(bytes); !filled) {
        return make_error("failed to read the OS random source: " + filled.message());
    }
    auto key = z85_encode(bytes);
    // The raw bytes are zeroed once encoded, so only the encoded key remains.
    bytes.fill(0);
    return key;
}

bool bridge_keys_match(std::string_view received, std::string_view expected) {
    // A length mismatch is recorded as a bit instead of returning early, and the loop still runs
    // over all of expected.
    unsigned difference = received.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Missing received bytes count as 0 and extra received bytes are never read; the length
        // bit already makes such keys differ.
        const auto a = i < received.size() ? static_cast<unsigned char>(received[i]) : 0u;
        difference |= a ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

}  // namespace keel
