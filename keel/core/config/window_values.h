#pragma once

// Readers for the window-entry values that are more than a plain boolean,
// number or string. Each names the field in its errors.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <keel/config.h>
#include <keel/json.h>
#include <keel/result.h>

namespace keel {

Result<PageAddress> read_url(const Json& value, std::string_view field);
Result<Theme> read_theme(const Json& value, std::string_view field);
Result<TitleBarStyle> read_title_bar_style(const Json& value, std::string_view field);
Result<PreventOverflow> read_prevent_overflow(const Json& value, std::string_view field);
Result<Position> read_position(const Json& value, std::string_view field);
Result<Color> read_color(const Json& value, std::string_view field);
Result<WindowEffects> read_window_effects(const Json& value, std::string_view field);
Result<BackgroundThrottling> read_background_throttling(const Json& value, std::string_view field);
Result<ScrollBarStyle> read_scroll_bar_style(const Json& value, std::string_view field);
Result<std::array<std::uint8_t, 16>> read_data_store_identifier(const Json& value, std::string_view field);
// An absolute address of any scheme, in normal form.
Result<std::string> read_absolute_url(const Json& value, std::string_view field);

}  // namespace keel
