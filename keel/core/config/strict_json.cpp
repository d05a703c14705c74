#include "config/strict_json.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/url.h"
#include "config/json_values.h"

namespace keel {

namespace {
constexpr std::size_t max_error_bytes = 160;
}

Result<Json> parse_json_strict(std::string_view text) {
    // The parser reports every key as it reads it; one set of keys per
    // object still open finds the repeats at any depth.
    std::vector<std::set<std::string>> open_objects;
    std::optional<std::string> repeated;
    const Json::parser_callback_t watch_keys = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open_objects.emplace_back();
                break;
            case Json::parse_event_t::key:
                if (!open_objects.empty() && !open_objects.back().insert(parsed.get<std::string>()).second &&
                    !repeated) {
                    repeated = parsed.get<std::string>();
                }
                break;
            case Json::parse_event_t::object_end:
                if (!open_objects.empty()) open_objects.pop_back();
                break;
            default:
                break;
        }
        return true;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), watch_keys);
        if (repeated) return make_error("key " + quote_key(*repeated) + " is given more than once");
        return value;
    } catch (const Json::exception& e) {
        // The parser quotes what it last read: page text, so keep it short
        // and valid UTF-8.
        std::string_view what = e.what();
        if (what.size() > max_error_bytes) what = what.substr(0, max_error_bytes);
        return make_error("invalid JSON: " + utf8_lossy(what));
    }
}

}  // namespace keel
