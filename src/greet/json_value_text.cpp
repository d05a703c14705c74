/*
 * Formats JSON values as short descriptions for argument errors. Floating-point numbers are
 * printed from their shortest round-trip digits: in plain notation for decimal exponents from -5
 * through 15, and in scientific notation outside that range.
 */
#include "json_value_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace marltide {

std::string shortest_decimal(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // Shortest round-trip digits, as "[-]d[.ddd]e(+|-)xx".
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto e = text.find('e');
    std::string digits(text.substr(0, e));
    // For example, "1.25e+02" leaves the digits "125" and the exponent 2.
    if (digits.size() > 1) digits.erase(1, 1);  // drop the point
    std::string_view exponent_text = text.substr(e + 1);
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    std::string out = negative ? "-" : "";
    // For example, 1e16 prints as "1e16" and 1.5e-7 as "1.5e-7".
    if (exponent < -5 || exponent > 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        return out + "e" + std::to_string(exponent);
    }
    const int point = exponent + 1;  // digits before the decimal point
    const auto whole = static_cast<std::size_t>(point > 0 ? point : 0);
    // For example, 0.001234 has exponent -3, so point is -2, which gives "0." plus "00" plus
    // "1234".
    if (point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    // For example, 120 has the digits "12" and point 3, so one zero is padded on to give "120.0".
    // Zero becomes "0.0".
    if (whole >= digits.size()) return out + digits + std::string(whole - digits.size(), '0') + ".0";
    // For example, 3.25 has point 1, which splits "325" into "3.25".
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string describe_json_value(const keel::Json& value) {
    switch (value.type()) {
        case keel::Json::value_t::null:
            return "null";
        case keel::Json::value_t::boolean:
            return value.get<bool>() ? "boolean `true`" : "boolean `false`";
        case keel::Json::value_t::number_integer:
            // Integers are printed in full, whether signed or unsigned.
            return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case keel::Json::value_t::number_unsigned:
            return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case keel::Json::value_t::number_float:
            return "floating point `" + shortest_decimal(value.get<double>()) + "`";
        case keel::Json::value_t::string:
            // Strings, arrays and objects are named only by kind, with their contents left out.
            return "string";
        case keel::Json::value_t::array:
            return "sequence";
        case keel::Json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

}  // namespace marltide
