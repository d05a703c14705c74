// The custom-scheme request parser on arbitrary requests. Input layout:
// first byte picks the method, then the URL path up to "\n", then header
// lines "Name: value" up to an empty line, then the body.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/message.h"
#include "bridge/request.h"

namespace {

std::string_view take_line(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr const char* methods[] = {"POST", "OPTIONS", "GET", "PUT"};
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    keel::HttpRequest request;
    request.method = methods[data[0] % 4];
    request.url = "ipc://localhost/" + std::string(take_line(rest));
    while (!rest.empty()) {
        const std::string_view line = take_line(rest);
        if (line.empty()) break;
        const auto colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
        if (value.starts_with(' ')) value.remove_prefix(1);
        request.headers.add(std::string(line.substr(0, colon)), std::string(value));
    }
    request.body.assign(rest.begin(), rest.end());

    auto outcome = keel::read_scheme_request(std::move(request), (data[0] & 0x80) == 0);
    if (auto* call = std::get_if<keel::CallRecord>(&outcome)) {
        // Whatever a page sent must also survive the way back.
        if (const auto* json = std::get_if<keel::Json>(&call->payload)) {
            const keel::Reply reply = keel::Reply::ok_json(*json);
            (void)keel::reply_script(reply, call->callback_id, call->error_id);
            (void)keel::reply_response(reply);
        }
    }
    return 0;
}
