/*
 * Helpers for reading hand-written JSON strictly. parse_strict turns text into a Json value and
 * rejects repeated keys. check_keys, optional_string and string_list then inspect objects, and
 * each builds its failure message from the caller's `where` text. The is_* predicates are
 * validators passed to string_list, and the three name checks share all_of_chars, which also
 * requires a lower-case first letter.
 */
#include "strict_json.h"

#include <algorithm>
#include <set>

namespace keel::access_gen {

namespace {

struct DuplicateKey {
    std::string key;
};

// Requires a non-empty text that starts with a lower-case ASCII letter, so digits, '_' and '-'
// pass only after the first character; e.g. "fa2" passes and "2fa" fails.
bool all_of_chars(std::string_view text, bool (*allowed)(char)) {
    return !text.empty() && text.front() >= 'a' && text.front() <= 'z' &&
           std::all_of(text.begin(), text.end(), allowed);
}

bool lower_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

Result<Json> parse_strict(std::string_view text) {
    // nlohmann keeps the last of repeated keys; the callback sees every key
    // and refuses the second one of an object.
    std::vector<std::set<std::string>> open_objects;
    // There is one set of seen keys for each object currently open, pushed at object_start and
    // popped at object_end, so the same key in a nested or sibling object is not a repeat.
    // Returning true keeps every parsed value.
    const auto callback = [&open_objects](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open_objects.emplace_back();
        if (event == Json::parse_event_t::object_end) open_objects.pop_back();
        // On a key event `parsed` holds the key text; insert().second is false when this object
        // already saw it.
        if (event == Json::parse_event_t::key && !open_objects.back().insert(parsed.get<std::string>()).second) {
            // Throwing out of the callback stops the parse; the catch below turns it into an error
            // result.
            throw DuplicateKey{parsed.get<std::string>()};
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const DuplicateKey& duplicate) {
        return make_error("malformed JSON: key \"" + duplicate.key + "\" appears twice in one object");
    } catch (const Json::exception& e) {
        return make_error(std::string("malformed JSON: ") + e.what());
    }
}

// Only the object's own keys are checked; nested objects are left to the caller's own check_keys
// calls.
Result<void> check_keys(const Json& object, std::initializer_list<std::string_view> known, std::string_view where) {
    if (!object.is_object()) return make_error(std::string(where) + " must be an object");
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            return make_error("unknown key \"" + item.key() + "\" in " + std::string(where));
        }
    }
    return {};
}

Result<std::optional<std::string>> optional_string(const Json& object, std::string_view key, std::string_view where) {
    const auto found = object.find(key);
    // An absent key gives an empty optional, but a present null or number is an error.
    if (found == object.end()) return std::optional<std::string>{};
    if (!found->is_string()) return make_error(quoted(key) + " of " + std::string(where) + " must be a string");
    return std::optional<std::string>{found->get<std::string>()};
}

Result<std::vector<std::string>> string_list(const Json& object, std::string_view key, std::string_view where,
                                             bool (*valid)(std::string_view), std::string_view kind) {
    std::vector<std::string> out;
    const auto found = object.find(key);
    // A missing key is an empty list, not an error.
    if (found == object.end()) return out;
    const std::string field = quoted(key) + " of " + std::string(where);
    if (!found->is_array()) return make_error(field + " must be a list of strings");
    for (const auto& item : *found) {
        if (!item.is_string()) return make_error(field + " must be a list of strings");
        auto text = item.get<std::string>();
        if (!valid(text)) return make_error(field + ": \"" + text + "\" is not a valid " + std::string(kind));
        // The linear search keeps the first-seen order; e.g. ["a","b","a"] fails at the third
        // item.
        if (std::find(out.begin(), out.end(), text) != out.end()) {
            return make_error(field + ": \"" + text + "\" is listed twice");
        }
        out.push_back(std::move(text));
    }
    return out;
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

bool is_command_name(std::string_view text) {
    return all_of_chars(text, [](char c) { return lower_or_digit(c) || c == '_'; });
}

bool is_identifier(std::string_view text) {
    return all_of_chars(text, [](char c) { return lower_or_digit(c) || c == '-'; });
}

bool is_manifest_key(std::string_view text) {
    // The prefix is stripped once and the rest must still pass, so "core:window" is accepted and
    // "core:" alone fails as empty.
    if (text.starts_with("core:")) text.remove_prefix(5);
    return all_of_chars(text, [](char c) { return lower_or_digit(c) || c == '_' || c == '-'; });
}

bool is_pattern(std::string_view text) {
    // Only printable ASCII without space is allowed: whitespace, control bytes and any byte above
    // 0x7e are refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace keel::access_gen
