// MarlTide for end-to-end tests: the shipped startup code, with the main
// window pointed at a page the test serves.
//   marltide-e2e [--url ADDRESS] [--fail-context] [--page-script FILE]
//                [--mock-capture-devices]
// --url replaces the main window's first page (any page-address form).
// --fail-context makes building the application context fail, to test that
// startup ends with status 101.
// --page-script injects the file's text into every page at document start,
// after the shell's own scripts: how tests run code inside local pages,
// whose content the test cannot serve itself.
// --mock-capture-devices gives the main window's web engine a fake camera and
// microphone (through the window's extra engine arguments): a test desktop
// has no capture device, and without one a page's request is refused before
// the user is asked.

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <keel/command_group.h>
#include <keel/config.h>

#include "run.h"

namespace {

struct Options {
    std::optional<std::string> url;
    std::optional<std::string> page_script_file;
    bool fail_context = false;
    bool mock_capture_devices = false;
};

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--fail-context") {
            options.fail_context = true;
        } else if (arg == "--mock-capture-devices") {
            options.mock_capture_devices = true;
        } else if (arg == "--url" && i + 1 < argc) {
            options.url = argv[++i];
        } else if (arg == "--page-script" && i + 1 < argc) {
            options.page_script_file = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Carries the test's script into every page; it has no commands.
class TestPageScript final : public keel::CommandGroup {
public:
    explicit TestPageScript(std::string script) : keel::CommandGroup("e2e_page"), script_(std::move(script)) {}

    bool handle(keel::CallRecord& call) override {
        (void)call;
        return false;
    }

    [[nodiscard]] std::vector<std::string> page_scripts() const override { return {script_}; }

private:
    std::string script_;
};

keel::Result<keel::AppContext> make_test_context(const Options& options) {
    if (options.fail_context) return keel::make_error("creating the context failed on request (--fail-context)");
    auto context = marltide::make_app_context();
    if (!context) return context;
    keel::WindowEntry& main_window = context->config.windows.at(0);
    if (options.url) main_window.url = keel::read_page_address(*options.url);
    if (options.mock_capture_devices) {
        const std::string mock = "--enable-mock-capture-devices";
        main_window.additional_browser_args =
            main_window.additional_browser_args ? *main_window.additional_browser_args + " " + mock : mock;
    }
    return context;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_options(argc, argv);
    if (!options) {
        std::fputs(
            "usage: marltide-e2e [--url ADDRESS] [--fail-context] [--page-script FILE] [--mock-capture-devices]\n",
            stderr);
        return 2;
    }
    std::optional<std::string> page_script;
    if (options->page_script_file) {
        page_script = read_file(*options->page_script_file);
        if (!page_script) {
            std::fprintf(stderr, "marltide-e2e: cannot read %s\n", options->page_script_file->c_str());
            return 2;
        }
    }
    return marltide::run_app([&] { return make_test_context(*options); },
                             [&](keel::Builder& builder) {
                                 if (page_script) builder.add_group(std::make_unique<TestPageScript>(*page_script));
                             });
}
