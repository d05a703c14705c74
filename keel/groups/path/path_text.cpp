/*
 * Lexical operations on '/'-separated path text; none of them touch the file system.
 * resolve_segments is the shared core: it splits the text on '/', drops empty and "." segments,
 * and applies "..". normalize_path, join_paths and resolve_paths build on it. parent_path,
 * base_name and extension work from the last segment after trailing slashes are trimmed.
 */
#include "groups/path/path_text.h"

namespace keel {

namespace {

// The segments of `path` with "." and empty ones dropped and ".." applied.
// A ".." that would climb above the start is kept when allowed, dropped
// otherwise (an absolute path cannot climb above the root).
std::string resolve_segments(std::string_view path, bool keep_leading_parent) {
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    // Using <= visits the segment after the last slash, even an empty one. For "a/", the loop
    // yields "a", then "" (skipped), and start becomes 3, ending the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // A ".." cancels only a real segment, never a kept "..". So "../.." stays "../..".
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (keep_leading_parent) {
                kept.push_back(segment);
            }
            continue;
        }
        kept.push_back(segment);
    }
    std::string out;
    for (const auto segment : kept) {
        if (!out.empty()) out += '/';
        out += segment;
    }
    return out;
}

std::string_view without_trailing_slashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

bool is_absolute_path(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string normalize_path(std::string_view path) {
    if (path.empty()) return ".";
    const bool absolute = is_absolute_path(path);
    const bool trailing_slash = path.back() == '/';
    // Relative paths keep the ".." they cannot resolve. For example, "a/../../b" gives "../b".
    std::string body = resolve_segments(path, !absolute);
    if (body.empty()) {
        // "/.." gives "/", "a/.." gives ".", and "a/../" gives "./".
        if (absolute) return "/";
        return trailing_slash ? "./" : ".";
    }
    if (trailing_slash) body += '/';
    return absolute ? "/" + body : body;
}

std::string join_paths(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return normalize_path(joined);
}

std::string resolve_paths(const std::vector<std::string>& parts, std::string_view cwd) {
    std::string resolved;
    bool absolute = false;
    // The walk runs right to left and stops after the first absolute part. For ["/a", "/b", "c"],
    // resolved becomes "c/", then "/b/c/", and "/a" is never read.
    for (auto part = parts.rbegin(); part != parts.rend() && !absolute; ++part) {
        if (part->empty()) continue;
        resolved = *part + "/" + resolved;
        absolute = is_absolute_path(*part);
    }
    // The trailing "/" left by the loop is harmless, because resolve_segments drops empty
    // segments.
    if (!absolute) resolved = std::string(cwd) + "/" + resolved;
    // Passing false drops ".." above the root, so the result is always absolute with no trailing
    // "/".
    return "/" + resolve_segments(resolved, false);
}

std::string parent_path(std::string_view path) {
    const std::string_view trimmed = without_trailing_slashes(path);
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string_view::npos) return ".";
    std::string_view head = trimmed.substr(0, slash);
    while (!head.empty() && head.back() == '/') head.remove_suffix(1);
    return head.empty() ? "/" : std::string(head);
}

std::string base_name(std::string_view path, std::string_view ext) {
    const std::string_view trimmed = without_trailing_slashes(path);
    if (trimmed == "/") return {};
    const std::size_t slash = trimmed.rfind('/');
    std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    // The strict > keeps a name that is exactly ext: ("x.js", ".js") gives "x", but (".js", ".js")
    // gives ".js".
    if (!ext.empty() && name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) {
        name.remove_suffix(ext.size());
    }
    return std::string(name);
}

Result<std::string> extension(std::string_view path) {
    const std::string name = base_name(path);
    const std::size_t dot = name.rfind('.');
    // A dot at 0 (".bashrc") or at the end ("a.") means there is no extension. "a.tar.gz" gives
    // ".gz".
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        return make_error("path " + std::string(path) + " has no extension");
    }
    return name.substr(dot);
}

}  // namespace keel
