/*
 * Decides how the running application was installed. probe_bundle gathers facts from the process:
 * whether $APPIMAGE is set, the target of /proc/self/exe, and dpkg's file list for the package.
 * bundle_type judges a probe using only the probe's fields, so a test can pass one it built
 * itself.
 */
#include "groups/app/bundle_type.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace keel {

namespace {

constexpr std::uintmax_t max_file_list_size = 4 * 1024 * 1024;

// Compares whole lines only. Example: with text "/usr/bin/ab\n/usr/bin/a" and line "/usr/bin/a",
// the first line differs and the second matches. A prefix of a longer line never matches.
bool lists_line(std::string_view text, std::string_view line) {
    std::size_t start = 0;
    while (start < text.size()) {
        // On the last line find returns npos, and min turns it into text.size().
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (text.substr(start, end - start) == line) return true;
        start = end + 1;
    }
    return false;
}

// Returns empty text when the path is not a regular file, when its size cannot be read, or when it
// is larger than 4 MiB. The caller treats empty text as no list.
std::string read_small_file(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > max_file_list_size) return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<std::string> bundle_type(const BundleProbe& probe) {
    // An AppImage is reported before any dpkg check.
    if (probe.appimage) return "appimage";
    const std::string_view executable = probe.executable;
    // 9 is the length of "/usr/bin/". No slash is allowed after it, so "/usr/bin/app" qualifies
    // but "/usr/bin/sub/app" does not.
    const bool in_usr_bin = executable.substr(0, 9) == "/usr/bin/" && executable.find('/', 9) == std::string::npos;
    if (in_usr_bin && lists_line(probe.package_file_list, executable)) return "deb";
    return std::nullopt;
}

BundleProbe probe_bundle(std::string_view package_name) {
    BundleProbe probe;
    const char* appimage = std::getenv("APPIMAGE");
    probe.appimage = appimage != nullptr && *appimage != '\0';
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, executable stays empty, which can never pass the /usr/bin check.
    if (!error) probe.executable = executable.string();
    // The package name comes from the compiled-in package information; it
    // never holds a path separator, but do not let it name another folder.
    if (!package_name.empty() && package_name.find('/') == std::string_view::npos) {
        probe.package_file_list = read_small_file("/var/lib/dpkg/info/" + std::string(package_name) + ".list");
    }
    return probe;
}

}  // namespace keel
