#pragma once

// The folders pages name by number (or by name) in resolve_directory,
// mapped to the XDG base and user directories of the running user.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <keel/json.h>
#include <keel/result.h>

namespace keel {

// The numbers are those of the page API's BaseDirectory.
enum class BaseDirectory : std::uint8_t {
    audio = 1,
    cache,
    config,
    data,
    local_data,
    document,
    download,
    picture,
    public_share,
    video,
    resource,
    temp,
    app_config,
    app_data,
    app_local_data,
    app_cache,
    app_log,
    desktop,
    executable,
    font,
    home,
    runtime,
    template_dir,
};

// A directory number 1..23, or its name ("Audio", "AppConfig", ...).
Result<BaseDirectory> read_base_directory(const Json& value);

// What resolving a directory reads from the process, gathered once so that
// tests can give their own.
struct DirectoryEnvironment {
    // HOME, TMPDIR and the XDG_*_HOME / XDG_RUNTIME_DIR variables; unset
    // ones are absent.
    std::map<std::string, std::string, std::less<>> variables;
    // The text of the user's user-dirs.dirs, empty when there is none.
    std::string user_dirs;
    // The running executable's absolute path, empty when unknown.
    std::string executable;

    static DirectoryEnvironment from_process();
};

// The folder's absolute path. The application folders are the XDG folder
// plus "/{identifier}" (logs: the state folder plus "/{identifier}/logs").
// Fails when the folder cannot be determined (no home, no runtime folder).
Result<std::string> resolve_base_directory(BaseDirectory directory, const DirectoryEnvironment& environment,
                                           std::string_view identifier);

// The folder named by `XDG_{key}_DIR` in user-dirs.dirs text, with $HOME
// expanded; nothing when the line is absent or its value is neither
// absolute nor under $HOME.
std::optional<std::string> user_dir_entry(std::string_view user_dirs, std::string_view key, std::string_view home);

}  // namespace keel
