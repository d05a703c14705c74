#pragma once

// The `path` command group:
//   resolve_directory { directory, path? } -> the folder (path joined)
//   resolve, join { paths }                -> string
//   normalize, dirname, extname { path }   -> string
//   basename { path, ext? }                -> string
//   is_absolute { path }                   -> boolean

#include <optional>
#include <string>

#include <keel/command_group.h>

#include "groups/path/base_directory.h"

namespace keel {

class PathGroup final : public CommandGroup {
public:
    // Folders are looked up in the process's environment at each call,
    // or in `environment` when one is given (tests).
    explicit PathGroup(std::optional<DirectoryEnvironment> environment = std::nullopt);

    // Reads the application identifier for the application folders.
    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;

private:
    [[nodiscard]] Result<Json> resolve_directory(const CallRecord& call) const;

    std::optional<DirectoryEnvironment> environment_;
    std::string identifier_;
};

}  // namespace keel
