// keel_access_gen: turns capability and permission-manifest files into the
// C++ source of an application's access tables.
//
//   keel_access_gen --namespace NS --header OUT.h --source OUT.cpp
//                   [--capability FILE]... [--manifest FILE]...
//
// Any error in the data ends the build: the message names the file (and the
// reference at fault) and nothing is written.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "emit.h"
#include "expand.h"
#include "load.h"

namespace {

using namespace keel::access_gen;

// parse_options fills this from the command line. The three strings are required, and the two
// lists keep the order their flags were given, which is the order run loads the files.
struct Options {
    std::string cpp_namespace;
    std::string header;
    std::string source;
    std::vector<std::string> capabilities;
    std::vector<std::string> manifests;
};

// "a::b_c": identifiers joined by "::".
bool is_cpp_namespace(std::string_view text) {
    // at_start is true before the first character and right after each "::", so a digit or a ':'
    // there is refused, and a text that is empty or ends in "::" returns false.
    bool at_start = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // This skips the second colon of the pair. A single ':' as in "a:b" falls to the else
        // branch and fails, and "a:::b" fails because the third ':' arrives while at_start is set.
        if (c == ':' && !at_start && text.substr(i, 2) == "::") {
            ++i;
            at_start = true;
        } else if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' ||
                   (!at_start && std::isdigit(static_cast<unsigned char>(c)) != 0)) {
            at_start = false;
        } else {
            return false;
        }
    }
    return !at_start;
}

keel::Result<Options> parse_options(int argc, char** argv) {
    Options options;
    // Every argument is read as a flag followed by its value, so flags and values strictly
    // alternate, and a trailing flag with no value fails before its name is checked.
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return keel::make_error("missing value after " + std::string(flag));
        std::string value = argv[++i];
        if (flag == "--namespace")
            options.cpp_namespace = std::move(value);
        else if (flag == "--header")
            options.header = std::move(value);
        else if (flag == "--source")
            options.source = std::move(value);
        else if (flag == "--capability")
            options.capabilities.push_back(std::move(value));
        else if (flag == "--manifest")
            options.manifests.push_back(std::move(value));
        else
            return keel::make_error("unknown option " + std::string(flag));
    }
    if (options.cpp_namespace.empty() || options.header.empty() || options.source.empty()) {
        return keel::make_error("--namespace, --header and --source are required");
    }
    // The namespace is passed to emit_header and emit_source, so it must be identifiers joined by
    // "::"; e.g. "app::acl" passes and "app-acl" fails.
    if (!is_cpp_namespace(options.cpp_namespace)) {
        return keel::make_error("--namespace " + options.cpp_namespace + " is not a C++ namespace name");
    }
    return options;
}

// Writes beside the target and renames, so a failed run leaves no half file.
keel::Result<void> write_file(const std::string& path, const std::string& text) {
    // The temporary sits beside the target, so the rename stays within one directory and replaces
    // the target in a single step.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream state after flush covers both a failed open and a failed write.
        if (!out.flush()) return keel::make_error(path + ": cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) return keel::make_error(path + ": " + error.message());
    return {};
}

// Loading, catalogue building and expansion all finish before anything is written, so any error in
// them returns before either output exists.
keel::Result<void> run(const Options& options) {
    std::vector<ManifestFile> manifests;
    for (const auto& path : options.manifests) {
        auto manifest = load_manifest(path);
        if (!manifest) return manifest.error();
        manifests.push_back(std::move(manifest).value());
    }
    std::vector<CapabilityFile> capabilities;
    for (const auto& path : options.capabilities) {
        auto capability = load_capability(path);
        if (!capability) return capability.error();
        capabilities.push_back(std::move(capability).value());
    }
    auto catalogue = build_catalogue(std::move(manifests));
    if (!catalogue) return catalogue.error();
    auto access = expand(*catalogue, capabilities);
    if (!access) return access.error();

    // Only the header's file name, without its directories, is passed to emit_source.
    const auto header_name = std::filesystem::path(options.header).filename().string();
    KEEL_TRY(write_file(options.header, emit_header(options.cpp_namespace)));
    KEEL_TRY(
        write_file(options.source, emit_source(catalogue->manifests, *access, options.cpp_namespace, header_name)));
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse_options(argc, argv);
    // Exit status 2 marks a command-line error, 1 a failure in the data or in writing, and 0
    // success.
    if (!options) {
        std::cerr << "keel_access_gen: " << options.message() << '\n';
        return 2;
    }
    if (auto done = run(*options); !done) {
        std::cerr << "keel_access_gen: error: " << done.message() << '\n';
        return 1;
    }
    return 0;
}
