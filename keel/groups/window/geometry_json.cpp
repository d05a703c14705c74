/*
 * Converts window-system values into the JSON objects pages receive. It also holds the label and
 * number argument readers and the responder helper that the window and webview groups share.
 */
#include "window/geometry_json.h"

#include "bridge/args.h"

namespace keel {

Json to_json(const PhysicalPosition& position) {
    return Json{{"x", position.x}, {"y", position.y}};
}

Json to_json(const PhysicalSize& size) {
    return Json{{"width", size.width}, {"height", size.height}};
}

Json to_json(const MonitorInfo& monitor) {
    return Json{
        {"name", monitor.name ? Json(*monitor.name) : Json()},
        {"size", to_json(monitor.size)},
        {"position", to_json(monitor.position)},
        {"workArea", {{"position", to_json(monitor.work_area_position)}, {"size", to_json(monitor.work_area_size)}}},
        {"scaleFactor", monitor.scale_factor},
    };
}

Result<std::string> label_arg(const CallRecord& call, std::string_view command, const std::string& fallback) {
    const auto* payload = std::get_if<Json>(&call.payload);
    // For a payload that is not JSON, find_arg is called only to build its error, so the message
    // matches the other readers.
    if (payload == nullptr) return find_arg(call, command, "label").error();
    // A JSON payload that is not an object, such as an array, gives the fallback rather than an
    // error.
    if (!payload->is_object()) return fallback;
    const auto it = payload->find("label");
    if (it == payload->end() || it->is_null()) return fallback;
    if (!it->is_string()) return make_error(invalid_args(command, "label", invalid_type(*it, "a string")));
    return it->get<std::string>();
}

Result<double> number_arg(const CallRecord& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return value.error();
    if (!(*value)->is_number()) return make_error(invalid_args(command, key, invalid_type(**value, "a number")));
    // Integers are read as double, so 3 is answered as 3.0.
    return (*value)->get<double>();
}

void answer(const CallRecord& call, const Result<Json>& result) {
    if (result) {
        call.responder.resolve(*result);
    } else {
        call.responder.reject(result.message());
    }
}

}  // namespace keel
