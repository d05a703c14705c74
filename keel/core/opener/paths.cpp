#include "opener/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace keel {

namespace {

// A NUL byte would cut the path short at the system call, so such a path
// is refused rather than silently shortened.
Result<void> refuse_embedded_nul(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return make_error(std::generic_category().message(EINVAL));
    return {};
}

}  // namespace

Result<std::string> canonical_path(std::string_view path) {
    KEEL_TRY(refuse_embedded_nul(path));
    const std::string text(path);
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(text.c_str(), nullptr), &std::free);
    if (!resolved) return make_error(std::generic_category().message(errno));
    return std::string(resolved.get());
}

Result<std::string> resolved_path(std::string_view path) {
    KEEL_TRY(refuse_embedded_nul(path));
    if (path.empty()) return make_error(std::generic_category().message(ENOENT));
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) return make_error(error.message());
    // Removing ".." first leaves no ".." behind a part that does not exist,
    // where weakly_canonical would keep it as written.
    auto resolved = std::filesystem::weakly_canonical(absolute.lexically_normal(), error);
    if (error) return make_error(error.message());
    return resolved.lexically_normal().string();
}

}  // namespace keel
