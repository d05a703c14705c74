#pragma once

// Turning paths that pages send into the paths the opener acts on.

#include <string>
#include <string_view>

#include <keel/result.h>

namespace keel {

// The canonical absolute form of an existing path, symbolic links followed
// (realpath). Fails with the operating system's error text.
Result<std::string> canonical_path(std::string_view path);

// The absolute form with "." and ".." removed as written, then symbolic
// links followed as far as the path exists. The opener checks and then
// opens this form, so what is opened is what the scope allowed:
// "/allowed/../secret" is checked as "/secret", and a link inside an
// allowed folder as the file it points to.
Result<std::string> resolved_path(std::string_view path);

}  // namespace keel
