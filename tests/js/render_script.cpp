// Prints one page script exactly as the shell injects it, for the page-script
// tests:  keel_js_render <name> [values...]
//   transport <key> <os> <channel-fetch command> | metadata <window> <webview>
//   core plain|freeze | bootstrap | link-handler | zoom | page-api | dialog-api | opener-api

#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "js/scripts.h"

namespace {

std::string render(const std::vector<std::string_view>& args) {
    const std::string_view name = args[0];
    const auto count = args.size() - 1;
    if (name == "transport" && count == 3) return keel::js::transport_script(args[1], args[2], args[3]);
    if (name == "metadata" && count == 2) return keel::js::metadata_script(args[1], args[2]);
    if (name == "core" && count == 1) return keel::js::core_wrapper_script(args[1] == "freeze");
    const std::pair<std::string_view, std::string_view (*)()> constants[] = {
        {"bootstrap", keel::js::bootstrap_script},
        {"link-handler", keel::js::link_handler_script},
        {"zoom", keel::js::zoom_script},
        {"page-api", keel::js::page_api_script},
        {"dialog-api", keel::js::dialog_api_script},
        {"opener-api", keel::js::opener_api_script},
    };
    for (const auto& [known, script] : constants) {
        if (name == known && count == 0) return std::string(script());
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const std::string script = args.empty() ? std::string() : render(args);
    if (script.empty()) {
        std::cerr << "usage: keel_js_render <script> [values...]\n";
        return 2;
    }
    std::cout << script;
    return std::cout.good() ? 0 : 1;
}
