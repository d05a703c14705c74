/*
 * Handles the `greet` command. It reads the string argument `name` from a JSON object payload and
 * answers with the greeting, or rejects the call with a message saying what was wrong.
 */
#include "greet.h"

#include <variant>

#include <keel/result.h>

#include "json_value_text.h"

namespace marltide {

namespace {

constexpr std::string_view command = "greet";
constexpr std::string_view key = "name";

keel::Result<std::string> read_name(const keel::CallRecord& call) {
    const auto* payload = std::get_if<keel::Json>(&call.payload);
    if (payload == nullptr) {
        return keel::make_error("command greet expected a value for key name but the IPC call used a bytes payload");
    }
    // A payload that is not an object counts as having no key. A JSON array, for example, is
    // reported as missing name.
    const auto it = payload->is_object() ? payload->find(key) : payload->end();
    if (it == payload->end()) return keel::make_error("command greet missing required key name");
    if (!it->is_string()) {
        // For example, {"name": 5} gives "invalid args `name` for command `greet`: invalid type:
        // integer `5`, expected a borrowed string".
        return keel::make_error("invalid args `name` for command `greet`: invalid type: " + describe_json_value(*it) +
                                ", expected a borrowed string");
    }
    return it->get<std::string>();
}

}  // namespace

std::string greeting(std::string_view name) {
    return "Hello, " + std::string(name) + "! You've been greeted from C++!";
}

bool greet_handler(keel::CallRecord& call) {
    // Any other command returns false here without touching its responder.
    if (call.command != command) return false;
    auto name = read_name(call);
    if (name) {
        call.responder.respond(keel::Reply::ok_text(greeting(*name)));
    } else {
        call.responder.reject(name.message());
    }
    return true;
}

}  // namespace marltide
