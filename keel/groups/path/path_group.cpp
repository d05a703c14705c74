/*
 * Answers the `path` group's commands. handle picks the command by name, reads its arguments, runs
 * the lexical helpers from path_text, then resolves or rejects the call's responder with the
 * outcome. resolve_directory also needs the application identifier stored by setup, and a
 * directory environment. That environment is the one given at construction, or else the process's
 * own, read again on each call. Names this group does not know make handle return false without
 * answering.
 */
#include "groups/path/path_group.h"

#include <filesystem>

#include <keel/context.h>
#include <keel/host.h>

#include "base/url.h"
#include "bridge/args.h"
#include "groups/path/path_text.h"

namespace keel {

namespace {

// Paths from the environment may hold any bytes, but answers are JSON text.
Result<Json> path_answer(std::string path) {
    // A path whose lossy UTF-8 form differs from itself holds invalid bytes, so it is refused. The
    // message shows the converted form.
    if (utf8_lossy(path) != path) return make_error("path " + utf8_lossy(path) + " is not valid UTF-8");
    return Json(std::move(path));
}

Result<Json> resolve(const CallRecord& call) {
    auto paths = string_list_arg(call, "resolve", "paths");
    if (!paths) return paths.error();
    std::error_code error;
    // The error_code overload of current_path reports failure instead of throwing, and the failure
    // becomes the answer's error. Relative parts are resolved on top of this directory.
    const auto cwd = std::filesystem::current_path(error);
    if (error) return make_error("the current directory is unknown: " + error.message());
    return path_answer(resolve_paths(*paths, cwd.string()));
}

Result<Json> join(const CallRecord& call) {
    auto paths = string_list_arg(call, "join", "paths");
    if (!paths) return paths.error();
    return Json(join_paths(*paths));
}

// The commands that take one `path` and answer from it alone.
template <typename Operation>
Result<Json> on_path(const CallRecord& call, std::string_view command, Operation operation) {
    auto path = string_arg(call, command, "path");
    if (!path) return path.error();
    return operation(*path);
}

Result<Json> basename(const CallRecord& call) {
    auto path = string_arg(call, "basename", "path");
    if (!path) return path.error();
    auto ext = optional_string_arg(call, "basename", "ext");
    if (!ext) return ext.error();
    // An absent or null ext becomes "", which base_name takes as no suffix to strip.
    return Json(base_name(*path, ext->value_or("")));
}

}  // namespace

PathGroup::PathGroup(std::optional<DirectoryEnvironment> environment)
    : CommandGroup("path"), environment_(std::move(environment)) {}

Result<void> PathGroup::setup(Host& host, const Json& settings) {
    (void)settings;
    identifier_ = host.context().config.identifier;
    return {};
}

Result<Json> PathGroup::resolve_directory(const CallRecord& call) const {
    auto value = find_arg(call, "resolve_directory", "directory");
    if (!value) return value.error();
    auto directory = read_base_directory(**value);
    // The directory reader's message is wrapped in the same invalid-args form as the other
    // argument errors.
    if (!directory) return make_error(invalid_args("resolve_directory", "directory", directory.message()));
    auto path = optional_string_arg(call, "resolve_directory", "path");
    if (!path) return path.error();

    // A stored environment takes precedence; otherwise the process environment is read fresh on
    // each call.
    const auto folder = environment_
                            ? resolve_base_directory(*directory, *environment_, identifier_)
                            : resolve_base_directory(*directory, DirectoryEnvironment::from_process(), identifier_);
    if (!folder) return folder.error();
    // An absent or empty path answers the folder itself. Otherwise join_paths normalizes the
    // result. For example, "/home/u/.config" with "../x" gives "/home/u/x".
    if (!path->has_value() || (*path)->empty()) return path_answer(*folder);
    return path_answer(join_paths({*folder, **path}));
}

bool PathGroup::handle(CallRecord& call) {
    // This is a placeholder. Every branch that reaches the answer step overwrites it, and unknown
    // commands return before it is read.
    Result<Json> answer = make_error("");
    const std::string& command = call.command;
    if (command == "resolve_directory") {
        answer = resolve_directory(call);
    } else if (command == "resolve") {
        answer = resolve(call);
    } else if (command == "join") {
        answer = join(call);
    } else if (command == "normalize") {
        answer = on_path(call, command, [](const std::string& path) { return Json(normalize_path(path)); });
    } else if (command == "dirname") {
        answer = on_path(call, command, [](const std::string& path) { return Json(parent_path(path)); });
    } else if (command == "extname") {
        answer = on_path(call, command, [](const std::string& path) -> Result<Json> {
            auto ext = extension(path);
            if (!ext) return ext.error();
            return Json(std::move(*ext));
        });
    } else if (command == "basename") {
        answer = basename(call);
    } else if (command == "is_absolute") {
        answer = on_path(call, command, [](const std::string& path) { return Json(is_absolute_path(path)); });
    } else {
        return false;
    }
    // Once this point is reached the call has been answered, so true tells the caller it was
    // taken.
    if (answer) {
        call.responder.resolve(*answer);
    } else {
        call.responder.reject(answer.message());
    }
    return true;
}

}  // namespace keel
