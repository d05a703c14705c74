#pragma once

// Lexical operations on Unix path texts, as pages know them from script
// path libraries. None touches the file system.

#include <string>
#include <string_view>
#include <vector>

#include <keel/result.h>

namespace keel {

// "." and ".." segments resolved, repeated "/" collapsed, a trailing "/"
// kept; "" gives ".". ".." at the root stays at the root; a relative path
// keeps the leading ".." it cannot resolve.
std::string normalize_path(std::string_view path);

// The non-empty parts joined with "/" and normalized; no parts gives ".".
std::string join_paths(const std::vector<std::string>& parts);

// The parts resolved from right to left until one is absolute, on top of
// `cwd` (absolute) if none is, and normalized without a trailing "/".
std::string resolve_paths(const std::vector<std::string>& parts, std::string_view cwd);

// Everything before the last segment, without trailing "/": "a/b/" gives
// "a", "a" gives ".", "/a" and "/" give "/".
std::string parent_path(std::string_view path);

// The last segment ("" for "/" and ""), without the suffix `ext` when it
// ends with it and is not all of it.
std::string base_name(std::string_view path, std::string_view ext = {});

// The last segment's extension with its dot (".gz" for "a.tar.gz"). A
// segment with no dot, or only a leading or a trailing one, has none.
Result<std::string> extension(std::string_view path);

bool is_absolute_path(std::string_view path);

}  // namespace keel
