/*
 * Implements the readers for window-entry values that need more than a plain boolean, number or
 * string check. Each reader takes a JSON value and the field name as written, and returns the
 * typed value or an error naming that field. Nested members are named field.member and array items
 * field[i], so an error points to the exact place. Objects go through check_object first, so only
 * known members appear and required ones exist before they are indexed. Most readers reject
 * unknown text, but theme and title-bar style fall back to a default instead.
 */
#include "config/window_values.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/url.h"
#include "config/json_values.h"

namespace keel {

namespace {

// Only ASCII A–Z is changed, without depending on the C locale, so "DARK" matches "dark" and all
// other bytes pass through unchanged.
std::string ascii_lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// One of a fixed set of names, matched exactly.
template <typename E, std::size_t N>
Result<E> read_name(const Json& value, std::string_view field,
                    const std::array<std::pair<std::string_view, E>, N>& names) {
    // A non-string is a type error. A string outside the table is a value error, since the match
    // is case-sensitive.
    if (!value.is_string()) return type_error(field, "a string", value);
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& [name, kind] : names) {
        if (text == name) return kind;
    }
    // The list of choices for the error is built from the same table used for matching, e.g. `one
    // of "disabled", "suspend", "throttle"`.
    std::string expected = "one of";
    for (std::size_t i = 0; i < N; ++i) {
        expected += std::string(i == 0 ? " \"" : ", \"") + std::string(names[i].first) + "\"";
    }
    return value_error(field, expected, value);
}

// Returns -1 for any character that is not a hex digit; the caller treats a negative result as a
// failed parse.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> parse_hex_color(std::string_view text) {
    // The size is tested first so that text[0] is read only from a 7- or 9-character string. Only
    // "#" followed by 6 or 8 hex digits passes.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    // The loop runs three times for 7 characters and four times for 9. "#ff800080" gives 255, 128,
    // 0, 128, and "#ff8000" gives 255, 128, 0 with alpha left at 255.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = hex_digit(text[1 + i * 2]);
        const int lo = hex_digit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Builds the name of an array item for errors, e.g. "backgroundColor[2]".
std::string item_name(std::string_view field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace

Result<PageAddress> read_url(const Json& value, std::string_view field) {
    if (!value.is_string()) {
        return make_error("invalid value for `" + std::string(field) +
                          "`: the data matches no form of page address (expected a string, found " +
                          std::string(describe_type(value)) + ")");
    }
    // Any string is accepted, because read_page_address keeps text that is not an absolute address
    // as an app path. This reader fails only on non-strings.
    return read_page_address(value.get_ref<const std::string&>());
}

Result<Theme> read_theme(const Json& value, std::string_view field) {
    if (!value.is_string()) return type_error(field, "a string", value);
    // Only "dark", in any letter case, gives the dark theme. Every other string, misspellings
    // included, gives light.
    return ascii_lower(value.get<std::string>()) == "dark" ? Theme::dark : Theme::light;
}

Result<TitleBarStyle> read_title_bar_style(const Json& value, std::string_view field) {
    if (!value.is_string()) return type_error(field, "a string", value);
    // Unknown styles fall back to the ordinary title bar rather than failing.
    const std::string style = ascii_lower(value.get<std::string>());
    if (style == "overlay") return TitleBarStyle::overlay;
    if (style == "transparent") return TitleBarStyle::transparent;
    return TitleBarStyle::visible;
}

Result<PreventOverflow> read_prevent_overflow(const Json& value, std::string_view field) {
    // A boolean is kept as it is; an object instead gives a margin of width and height.
    if (value.is_boolean()) return PreventOverflow(value.get<bool>());
    if (!value.is_object()) return type_error(field, "a boolean or an object with `width` and `height`", value);
    // Both members are required and no others are allowed, so the indexing below always finds
    // them. Each must fit in 32 bits, and errors name e.g. `field`.width.
    KEEL_TRY(check_object(value, field, {"width", "height"}, {"width", "height"}));
    auto width = read_u32(value["width"], member_name(field, "width"));
    if (!width) return width.error();
    auto height = read_u32(value["height"], member_name(field, "height"));
    if (!height) return height.error();
    return PreventOverflow(Margin{*width, *height});
}

Result<Position> read_position(const Json& value, std::string_view field) {
    // check_object also rejects values that are not objects, so no separate type test is needed
    // before the indexing.
    KEEL_TRY(check_object(value, field, {"x", "y"}, {"x", "y"}));
    auto x = read_number(value["x"], member_name(field, "x"));
    if (!x) return x.error();
    auto y = read_number(value["y"], member_name(field, "y"));
    if (!y) return y.error();
    return Position{*x, *y};
}

Result<Color> read_color(const Json& value, std::string_view field) {
    constexpr std::string_view expected = R"("#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a])";
    // A string that is not a valid hex form is a value error. Any other non-array is a type error,
    // and an array of the wrong length reports its count.
    if (value.is_string()) {
        if (auto color = parse_hex_color(value.get_ref<const std::string&>())) return *color;
        return value_error(field, expected, value);
    }
    if (!value.is_array()) return type_error(field, expected, value);
    if (value.size() != 3 && value.size() != 4) {
        return make_error("invalid value for `" + std::string(field) + "`: expected 3 or 4 colour channels, found " +
                          std::to_string(value.size()));
    }
    // As with hex, a three-item array leaves alpha at 255. Each item must pass read_byte, and an
    // error names it, e.g. "backgroundColor[1]".
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto channel = read_byte(value[i], item_name(field, i));
        if (!channel) return channel.error();
        channels[i] = *channel;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Result<WindowEffects> read_window_effects(const Json& value, std::string_view field) {
    // Only `effects` is required, and check_object guarantees it exists before value["effects"]
    // reads it.
    KEEL_TRY(check_object(value, field, {"effects", "state", "radius", "color"}, {"effects"}));
    WindowEffects effects;
    const Json& list = value["effects"];
    const std::string list_name = member_name(field, "effects");
    if (!list.is_array()) return type_error(list_name, "an array of strings", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto effect = read_string(list[i], item_name(list_name, i));
        if (!effect) return effect.error();
        effects.effects.push_back(std::move(effect).value());
    }
    // Each state maps to its own spelling. read_name therefore only checks the value and lists the
    // choices, and the accepted text is stored as a string.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> states{
        {{"followsWindowActiveState", "followsWindowActiveState"}, {"active", "active"}, {"inactive", "inactive"}}};
    // A null or absent state leaves effects.state as it was initialised.
    if (const auto state = value.find("state"); state != value.end() && !state->is_null()) {
        auto name = read_name(*state, member_name(field, "state"), states);
        if (!name) return name.error();
        effects.state = std::string(*name);
    }
    // An absent member and null both read as none. Errors name e.g. `field`.radius.
    auto radius = read_optional_member<double, read_number>(value, field, "radius");
    if (!radius) return radius.error();
    effects.radius = *radius;
    auto color = read_optional_member<Color, read_color>(value, field, "color");
    if (!color) return color.error();
    effects.color = *color;
    return effects;
}

Result<BackgroundThrottling> read_background_throttling(const Json& value, std::string_view field) {
    constexpr std::array<std::pair<std::string_view, BackgroundThrottling>, 3> names{
        {{"disabled", BackgroundThrottling::disabled},
         {"suspend", BackgroundThrottling::suspend},
         {"throttle", BackgroundThrottling::throttle}}};
    return read_name(value, field, names);
}

Result<ScrollBarStyle> read_scroll_bar_style(const Json& value, std::string_view field) {
    constexpr std::array<std::pair<std::string_view, ScrollBarStyle>, 2> names{
        {{"default", ScrollBarStyle::default_style}, {"fluentOverlay", ScrollBarStyle::fluent_overlay}}};
    return read_name(value, field, names);
}

Result<std::array<std::uint8_t, 16>> read_data_store_identifier(const Json& value, std::string_view field) {
    constexpr std::string_view expected = "an array of 16 integers from 0 to 255";
    if (!value.is_array()) return type_error(field, expected, value);
    // The length is checked before any item, so a short array reports its count, e.g. "found 15
    // items", rather than an item error.
    if (value.size() != 16) {
        return make_error("invalid value for `" + std::string(field) + "`: expected " + std::string(expected) +
                          ", found " + std::to_string(value.size()) + " items");
    }
    std::array<std::uint8_t, 16> id{};
    for (std::size_t i = 0; i < id.size(); ++i) {
        auto byte = read_byte(value[i], item_name(field, i));
        if (!byte) return byte.error();
        id[i] = *byte;
    }
    return id;
}

Result<std::string> read_absolute_url(const Json& value, std::string_view field) {
    if (!value.is_string()) return type_error(field, "a URL string", value);
    auto url = Url::parse(value.get_ref<const std::string&>());
    if (!url) return value_error(field, "an absolute URL", value);
    // Returns the address re-serialised by Url::to_string, not the text as written.
    return url->to_string();
}

}  // namespace keel
