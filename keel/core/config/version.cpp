/*
 * Parses and prints versions of the form MAJOR.MINOR.PATCH with an optional -pre-release and
 * +build part. Version::parse cuts off the build metadata, then the pre-release, and checks each
 * with check_identifiers before it reads the three numbers with parse_number. to_string writes the
 * fields back in the same order, so identifier errors are reported before any error in the
 * numbers.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <keel/context.h>

namespace keel {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A numeric part: digits only, no leading zero, fits 64 bits.
Result<std::uint64_t> parse_number(std::string_view text, std::string_view what) {
    if (text.empty()) return make_error("empty " + std::string(what) + " version number");
    // A lone "0" is accepted and "01" fails. This test runs before the character test, so "0x"
    // also reports a leading zero.
    if (text.size() > 1 && text[0] == '0')
        return make_error("leading zero in " + std::string(what) + " version number");
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return make_error("invalid character in " + std::string(what) + " version number");
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The test comes before the multiply, because value*10+digit fits only while value <=
        // (max-digit)/10. So 18446744073709551615 passes and 18446744073709551616 fails.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return make_error(std::string(what) + " version number too large");
        }
        value = value * 10 + digit;
    }
    return value;
}

// Dot-separated identifiers of [0-9A-Za-z-]; numeric pre-release
// identifiers carry no leading zero.
Result<void> check_identifiers(std::string_view text, std::string_view what, bool numeric_without_leading_zero) {
    while (true) {
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // An empty text, or a doubled or trailing dot as in "rc..1" or "rc.", gives an empty part
        // here.
        if (part.empty()) return make_error("empty identifier in " + std::string(what));
        bool numeric = true;
        for (const char c : part) {
            if (!is_identifier_char(c)) return make_error("invalid character in " + std::string(what));
            numeric = numeric && is_digit(c);
        }
        // Only all-digit parts are held to this rule. "rc.01" fails as a pre-release, while "001"
        // passes in build metadata.
        if (numeric_without_leading_zero && numeric && part.size() > 1 && part[0] == '0') {
            return make_error("leading zero in " + std::string(what));
        }
        if (dot == std::string_view::npos) return {};
        text.remove_prefix(dot + 1);
    }
}

}  // namespace

std::string Version::to_string() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre.empty()) text += "-" + pre;
    if (!build.empty()) text += "+" + build;
    return text;
}

Result<Version> Version::parse(std::string_view text) {
    Version version;
    // Build metadata is cut off first because it may contain '-', which would otherwise be read as
    // the start of the pre-release. A second '+' stays in it and fails the character check.
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        version.build = std::string(text.substr(plus + 1));
        KEEL_TRY(check_identifiers(version.build, "build metadata", false));
        text = text.substr(0, plus);
    }
    // The first '-' that is left starts the pre-release, so "1.0.0-rc-1" keeps "rc-1" whole.
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        version.pre = std::string(text.substr(dash + 1));
        KEEL_TRY(check_identifiers(version.pre, "pre-release", true));
        text = text.substr(0, dash);
    }
    const auto first_dot = text.find('.');
    const auto second_dot = first_dot == std::string_view::npos ? first_dot : text.find('.', first_dot + 1);
    if (second_dot == std::string_view::npos) return make_error("expected MAJOR.MINOR.PATCH");
    auto major = parse_number(text.substr(0, first_dot), "major");
    if (!major) return major.error();
    auto minor = parse_number(text.substr(first_dot + 1, second_dot - first_dot - 1), "minor");
    if (!minor) return minor.error();
    auto patch = parse_number(text.substr(second_dot + 1), "patch");
    if (!patch) return patch.error();
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

}  // namespace keel
