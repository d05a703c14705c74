// MarlTide for end-to-end tests: the shipped startup code, with the main
// window pointed at a page the test serves.
//   marltide-e2e [--url ADDRESS] [--fail-context]
// --url replaces the main window's first page (any page-address form).
// --fail-context makes building the application context fail, to test that
// startup ends with status 101.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <keel/config.h>

#include "run.h"

namespace {

struct Options {
    std::optional<std::string> url;
    bool fail_context = false;
};

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--fail-context") {
            options.fail_context = true;
        } else if (arg == "--url" && i + 1 < argc) {
            options.url = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

keel::Result<keel::AppContext> make_test_context(const Options& options) {
    if (options.fail_context) return keel::make_error("creating the context failed on request (--fail-context)");
    auto context = marltide::make_app_context();
    if (context && options.url) context->config.windows.at(0).url = keel::read_page_address(*options.url);
    return context;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_options(argc, argv);
    if (!options) {
        std::fputs("usage: marltide-e2e [--url ADDRESS] [--fail-context]\n", stderr);
        return 2;
    }
    return marltide::run_app([&] { return make_test_context(*options); });
}
