/*
 * Pulls typed arguments out of a call's JSON payload and builds the error texts that pages see.
 * Each typed reader goes through find_arg first, so a bytes payload or a missing key fails before
 * any type check, and a type mismatch is then wrapped as invalid_args around invalid_type. The
 * readers return results rather than answering; answer_with turns a final result into one resolve
 * or reject on the call's responder.
 */
#include "bridge/args.h"

#include "bridge/js_text.h"

namespace keel {

namespace {

// Containers are named only by kind, so a large argument does not end up inside the message; the
// default branch also gives "map" for any kind not listed.
std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean `" + value.dump() + "`";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer `" + value.dump() + "`";
        case Json::value_t::number_float:
            return "floating point `" + value.dump() + "`";
        case Json::value_t::string:
            // Quoted through json_string_literal, so quotes or control characters in the page's
            // string cannot break the message.
            return "string " + json_string_literal(value.get_ref<const std::string&>());
        case Json::value_t::array:
            return "sequence";
        default:
            return "map";
    }
}

}  // namespace

std::optional<std::uint32_t> as_u32(const Json& value) {
    // An unsigned value above the 32-bit maximum, such as 4294967296, falls through and is
    // refused.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xFFFFFFFFu) {
        return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    }
    // Values built in code may hold non-negative numbers as signed.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 0xFFFFFFFF) {
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    }
    return std::nullopt;
}

Result<const Json*> find_arg(const CallRecord& call, std::string_view command, std::string_view key) {
    // The payload is either JSON or raw bytes; get_if gives null for bytes.
    const auto* payload = std::get_if<Json>(&call.payload);
    if (payload == nullptr) {
        return make_error("command " + std::string(command) + " expected a value for key " + std::string(key) +
                          " but the IPC call used a bytes payload");
    }
    // A payload that is an array or a scalar reaches the missing-key error, not a type error.
    if (payload->is_object()) {
        // The pointer refers into call.payload and is only usable while that payload is unchanged.
        if (const auto it = payload->find(key); it != payload->end()) return &*it;
    }
    return make_error("command " + std::string(command) + " missing required key " + std::string(key));
}

std::string invalid_args(std::string_view command, std::string_view key, std::string_view error) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(error);
}

std::string invalid_type(const Json& found, std::string_view expected) {
    return "invalid type: " + describe(found) + ", expected " + std::string(expected);
}

void answer_with(const CallRecord& call, const Result<Json>& answer) {
    if (answer) {
        call.responder.resolve(*answer);
    } else {
        call.responder.reject(answer.message());
    }
}

Result<std::string> string_arg(const CallRecord& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    // find_arg's error is passed on unchanged.
    if (!value) return value.error();
    if (!(*value)->is_string()) return make_error(invalid_args(command, key, invalid_type(**value, "a string")));
    return (*value)->get<std::string>();
}

Result<std::uint32_t> u32_arg(const CallRecord& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return value.error();
    const auto number = as_u32(**value);
    // For -5 under key n of command c the text reads "invalid args `n` for command `c`: invalid
    // type: integer `-5`, expected an unsigned 32-bit integer".
    if (!number) return make_error(invalid_args(command, key, invalid_type(**value, "an unsigned 32-bit integer")));
    return *number;
}

Result<std::optional<std::string>> optional_string_arg(const CallRecord& call, std::string_view command,
                                                       std::string_view key) {
    // Only a JSON payload is pre-checked; a bytes payload skips this block and string_arg then
    // fails with the bytes message.
    if (const auto* payload = std::get_if<Json>(&call.payload)) {
        const auto found = payload->is_object() ? payload->find(key) : payload->end();
        // A non-object payload has no keys, so it also gives an empty optional here.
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
        // The first non-string element fails the whole list, and the message describes that
        // element rather than the list.
        if (!element.is_string()) return make_error(invalid_args(command, key, invalid_type(element, "a string")));
        strings.push_back(element.get<std::string>());
    }
    return strings;
}

}  // namespace keel
