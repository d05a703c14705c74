/*
 * Reads two argument shapes the path commands need: an optional string and a list of strings. The
 * optional reader decides absence itself and then hands off to the bridge's string_arg. The list
 * reader starts from find_arg, so missing-argument errors keep the bridge's wording.
 */
#include "groups/path/path_args.h"

#include "bridge/args.h"

namespace keel {

Result<std::optional<std::string>> optional_string_arg(const CallRecord& call, std::string_view command,
                                                       std::string_view key) {
    // Missing, null, or a JSON payload that is not an object all give an empty optional here,
    // before string_arg could report the key as missing. Payloads that are not JSON go on to
    // string_arg.
    if (const auto* payload = std::get_if<Json>(&call.payload)) {
        const auto found = payload->is_object() ? payload->find(key) : payload->end();
        if (found == payload->end() || found->is_null()) return std::optional<std::string>();
    }
    auto value = string_arg(call, command, key);
    if (!value) return value.error();
    return std::optional<std::string>(std::move(*value));
}

Result<std::vector<std::string>> string_list_arg(const CallRecord& call, std::string_view command,
                                                 std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return value.error();
    const Json& list = **value;
    if (!list.is_array()) return make_error(invalid_args(command, key, invalid_type(list, "a sequence")));
    std::vector<std::string> strings;
    strings.reserve(list.size());
    for (const auto& element : list) {
        // The first non-string element fails the whole list and no partial result is returned. For
        // example, ["a", 1] fails at 1.
        if (!element.is_string()) return make_error(invalid_args(command, key, invalid_type(element, "a string")));
        strings.push_back(element.get<std::string>());
    }
    return strings;
}

}  // namespace keel
