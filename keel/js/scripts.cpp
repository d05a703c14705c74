#include "js/scripts.h"

#include <keel/json.h>
#include <keel/page_api.h>

#include <array>
#include <span>

#include <string>
#include <string_view>

#include "base/fatal.h"
#include "keel_js_embedded.h"

namespace keel::js {
namespace {

// Template scripts carry this token once, as the argument of their outer
// call; it is replaced by a JSON object literal.
constexpr std::string_view template_token = "__KEEL_TEMPLATE_ARGS__";

// A JSON text that is also a safe script literal: every non-ASCII character
// is escaped (U+2028 and U+2029 among them), and bytes that are not UTF-8
// become U+FFFD instead of failing.
std::string script_literal(const Json& value) {
    return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::string fill_template(std::string_view script, const Json& args) {
    const auto at = script.find(template_token);
    if (at == std::string_view::npos) fatal("page script template without its argument token");
    const std::string literal = script_literal(args);
    std::string out;
    out.reserve(script.size() + literal.size());
    out.append(script.substr(0, at));
    out.append(literal);
    out.append(script.substr(at + template_token.size()));
    return out;
}

std::string text(std::string_view value) {
    return std::string(value);
}

}  // namespace

std::string_view bootstrap_script() {
    return embedded::bootstrap;
}

std::string transport_script(std::string_view key, std::string_view os_name, std::string_view channel_fetch_command) {
    return fill_template(
        embedded::transport,
        Json{{"key", text(key)}, {"os", text(os_name)}, {"channelFetch", text(channel_fetch_command)}});
}

std::string metadata_script(std::string_view window_label, std::string_view webview_label) {
    return fill_template(embedded::metadata, Json{{"window", text(window_label)}, {"webview", text(webview_label)}});
}

std::string core_wrapper_script(bool freeze_prototype) {
    std::string out;
    // The prefix brings its own directive: the core's "use strict" is no
    // longer the first statement once something stands in front of it.
    if (freeze_prototype) out = "\"use strict\";Object.freeze(Object.prototype);";
    out.append(embedded::core);
    return out;
}

std::string_view link_handler_script() {
    return embedded::link_handler;
}
std::string_view zoom_script() {
    return embedded::zoom;
}
std::string_view page_api_script() {
    return embedded::page_api;
}
std::string_view dialog_api_script() {
    return embedded::dialog_api;
}
std::string_view opener_api_script() {
    return embedded::opener_api;
}

}  // namespace keel::js

namespace keel {

std::span<const std::string_view> global_page_api_scripts() {
    static const std::array<std::string_view, 3> scripts{js::page_api_script(), js::dialog_api_script(),
                                                         js::opener_api_script()};
    return scripts;
}

}  // namespace keel
