/*
 * Maps the page API's base directory numbers and names to the absolute folders of the running
 * user, using XDG variables, user-dirs.dirs and the home folder.
 * DirectoryEnvironment::from_process gathers the variables, the user-dirs.dirs text and the
 * executable path once. resolve_base_directory then runs a Resolver over that snapshot, so
 * resolving itself never reads the process. Each folder either takes an absolute XDG variable or
 * falls back to a folder under HOME. It fails when HOME is unavailable, or, for the runtime
 * folder, when XDG_RUNTIME_DIR is. Results are normalized and lose any trailing slash.
 */
#include "groups/path/base_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bridge/args.h"
#include "groups/path/path_text.h"

namespace keel {

namespace {

// In the order of the directory numbers, which start at 1.
constexpr std::array<std::string_view, 23> directory_names = {
    "Audio",  "Cache",   "Config",     "Data", "LocalData", "Document", "Download",     "Picture",
    "Public", "Video",   "Resource",   "Temp", "AppConfig", "AppData",  "AppLocalData", "AppCache",
    "AppLog", "Desktop", "Executable", "Font", "Home",      "Runtime",  "Template",
};

// The user-dirs.dirs key of a user folder and the folder used without one.
struct UserDir {
    // The middle of the variable name, e.g. MUSIC for XDG_MUSIC_DIR.
    std::string_view key;
    // The folder under home used when the file has no usable entry for the key.
    std::string_view fallback;
};

// The only variables from_process copies; any other is never read.
constexpr std::string_view process_variables[] = {
    "HOME",          "TMPDIR",         "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
    "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_BIN_HOME",   "XDG_RUNTIME_DIR"};

// A user-dirs.dirs file larger than this is treated as absent.
constexpr std::uintmax_t max_user_dirs_size = 64 * 1024;

// Without "." / ".." / repeated or trailing "/".
std::string clean(std::string_view absolute) {
    std::string path = normalize_path(absolute);
    // Drops a trailing slash except on the root: "/home/u/" gives "/home/u", and "/" stays "/".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Skips only spaces and tabs.
std::string_view trim_left(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

class Resolver {
public:
    Resolver(const DirectoryEnvironment& environment, std::string_view identifier)
        : environment_(environment), identifier_(identifier) {}

    // Data and local data share one folder, and so do app_data and app_local_data.
    Result<std::string> resolve(BaseDirectory directory) const {
        switch (directory) {
            case BaseDirectory::audio:
                return user_dir({"MUSIC", "Music"});
            case BaseDirectory::cache:
                return xdg("XDG_CACHE_HOME", ".cache");
            case BaseDirectory::config:
                return xdg("XDG_CONFIG_HOME", ".config");
            case BaseDirectory::data:
            case BaseDirectory::local_data:
                return xdg("XDG_DATA_HOME", ".local/share");
            case BaseDirectory::document:
                return user_dir({"DOCUMENTS", "Documents"});
            case BaseDirectory::download:
                return user_dir({"DOWNLOAD", "Downloads"});
            case BaseDirectory::picture:
                return user_dir({"PICTURES", "Pictures"});
            case BaseDirectory::public_share:
                return user_dir({"PUBLICSHARE", "Public"});
            case BaseDirectory::video:
                return user_dir({"VIDEOS", "Videos"});
            case BaseDirectory::resource:
                return executable_folder();
            case BaseDirectory::temp:
                // A missing or relative TMPDIR gives "/tmp".
                return absolute_variable("TMPDIR").value_or("/tmp");
            case BaseDirectory::app_config:
                // With HOME=/home/u, no XDG_CONFIG_HOME and identifier "demo", this gives
                // "/home/u/.config/demo".
                return in_app_folder(xdg("XDG_CONFIG_HOME", ".config"), "");
            case BaseDirectory::app_data:
            case BaseDirectory::app_local_data:
                return in_app_folder(xdg("XDG_DATA_HOME", ".local/share"), "");
            case BaseDirectory::app_cache:
                return in_app_folder(xdg("XDG_CACHE_HOME", ".cache"), "");
            case BaseDirectory::app_log:
                // With HOME=/home/u, no XDG_STATE_HOME and identifier "demo", this gives
                // "/home/u/.local/state/demo/logs".
                return in_app_folder(xdg("XDG_STATE_HOME", ".local/state"), "/logs");
            case BaseDirectory::desktop:
                return user_dir({"DESKTOP", "Desktop"});
            case BaseDirectory::executable:
                return xdg("XDG_BIN_HOME", ".local/bin");
            case BaseDirectory::font:
                return in_folder(xdg("XDG_DATA_HOME", ".local/share"), "/fonts");
            case BaseDirectory::home:
                return home();
            case BaseDirectory::runtime: {
                // The runtime folder has no fallback under home.
                if (auto runtime = absolute_variable("XDG_RUNTIME_DIR")) return std::move(*runtime);
                return make_error("the runtime directory is unknown: XDG_RUNTIME_DIR is not set");
            }
            case BaseDirectory::template_dir:
                return user_dir({"TEMPLATES", "Templates"});
        }
        // Reached only for a value outside the enumerators, such as one cast from 0.
        return make_error("unknown base directory");
    }

private:
    // XDG variables count only when they hold an absolute path.
    [[nodiscard]] std::optional<std::string> absolute_variable(std::string_view name) const {
        const auto it = environment_.variables.find(name);
        // A relative value counts as unset, so XDG_CACHE_HOME=cache falls back to HOME plus
        // "/.cache".
        if (it == environment_.variables.end() || !is_absolute_path(it->second)) return std::nullopt;
        return clean(it->second);
    }

    [[nodiscard]] Result<std::string> home() const {
        if (auto home = absolute_variable("HOME")) return std::move(*home);
        return make_error("the home directory is unknown");
    }

    [[nodiscard]] Result<std::string> xdg(std::string_view variable, std::string_view under_home) const {
        if (auto value = absolute_variable(variable)) return std::move(*value);
        // When home fails, in_folder passes its error through unchanged.
        return in_folder(home(), "/" + std::string(under_home));
    }

    [[nodiscard]] Result<std::string> user_dir(UserDir dir) const {
        auto home_dir = home();
        // Without a home, user folders fail even when user-dirs.dirs has an absolute entry.
        if (!home_dir) return home_dir;
        if (auto entry = user_dir_entry(environment_.user_dirs, dir.key, *home_dir)) return std::move(*entry);
        return *home_dir + "/" + std::string(dir.fallback);
    }

    [[nodiscard]] Result<std::string> executable_folder() const {
        if (!is_absolute_path(environment_.executable)) return make_error("the executable's folder is unknown");
        // "/opt/app/bin/tool" gives "/opt/app/bin". A relative or empty path fails.
        return parent_path(clean(environment_.executable));
    }

    static Result<std::string> in_folder(Result<std::string> folder, const std::string& suffix) {
        if (!folder) return folder;
        return clean(*folder + suffix);
    }

    [[nodiscard]] Result<std::string> in_app_folder(Result<std::string> folder, std::string_view suffix) const {
        // The identifier becomes one folder name; it must not climb or nest.
        if (identifier_.empty() || identifier_ == "." || identifier_ == ".." ||
            identifier_.find('/') != std::string_view::npos) {
            // The identifier is checked before the folder's own result, so a bad identifier is
            // reported even when the folder itself also fails.
            return make_error("the application identifier is not a valid folder name");
        }
        return in_folder(std::move(folder), "/" + std::string(identifier_) + std::string(suffix));
    }

    const DirectoryEnvironment& environment_;
    std::string_view identifier_;
};

// Chooses the folder the same way as the config directory: an absolute XDG_CONFIG_HOME, else HOME
// plus "/.config", else nothing.
std::string read_user_dirs(const DirectoryEnvironment& environment) {
    std::string config;
    if (const auto it = environment.variables.find("XDG_CONFIG_HOME");
        it != environment.variables.end() && is_absolute_path(it->second)) {
        config = it->second;
    } else if (const auto home = environment.variables.find("HOME");
               home != environment.variables.end() && is_absolute_path(home->second)) {
        config = home->second + "/.config";
    } else {
        return {};
    }
    const std::filesystem::path file = config + "/user-dirs.dirs";
    std::error_code error;
    // A missing file, a file that is not regular, or any error gives empty text, which
    // user_dir_entry reads as having no entries.
    if (!std::filesystem::is_regular_file(file, error)) return {};
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > max_user_dirs_size) return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string home_from_password_database() {
    // sysconf returns -1 when it gives no limit; the buffer then holds 16384 bytes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns nonzero on error and leaves found null when the user has no entry; both
    // give an empty home.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

Result<BaseDirectory> read_base_directory(const Json& value) {
    if (!value.is_number_integer() && !value.is_string()) {
        return make_error(invalid_type(value, "a base directory number or name"));
    }
    // The number is tried first. 3 gives config; an integer outside 1..23 is not a string, so it
    // goes straight to the error.
    if (const auto number = as_u32(value); number && *number >= 1 && *number <= directory_names.size()) {
        return static_cast<BaseDirectory>(*number);
    }
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < directory_names.size(); ++i) {
            // Index i holds number i + 1, so "Cache" at index 1 gives 2, which is cache.
            if (directory_names[i] == name) return static_cast<BaseDirectory>(i + 1);
        }
    }
    // The replace handler keeps invalid UTF-8 in the value from throwing while the error message
    // is built.
    return make_error("unknown base directory " + value.dump(-1, ' ', true, Json::error_handler_t::replace));
}

std::optional<std::string> user_dir_entry(std::string_view user_dirs, std::string_view key, std::string_view home) {
    // Key "MUSIC" gives "XDG_MUSIC_DIR".
    const std::string name = "XDG_" + std::string(key) + "_DIR";
    std::optional<std::string> found;
    while (!user_dirs.empty()) {
        // A last line with no newline runs to the end of the text.
        const std::size_t end = std::min(user_dirs.find('\n'), user_dirs.size());
        std::string_view line = trim_left(user_dirs.substr(0, end));
        user_dirs.remove_prefix(std::min(end + 1, user_dirs.size()));
        // Only a prefix is compared, so "XDG_MUSIC_DIRX=..." passes here but then fails the '='
        // test.
        if (line.substr(0, name.size()) != name) continue;
        line = trim_left(line.substr(name.size()));
        if (line.empty() || line.front() != '=') continue;
        line = trim_left(line.substr(1));
        // The closing quote is searched for after the opening one, with no escapes, so
        // XDG_MUSIC_DIR="$HOME/Music" gives $HOME/Music.
        const std::size_t close = line.size() > 1 ? line.find('"', 1) : std::string_view::npos;
        if (line.empty() || line.front() != '"' || close == std::string_view::npos) continue;
        const std::string_view value = line.substr(1, close - 1);
        // A later line wins, as when the file is sourced by a shell.
        if (value == "$HOME" || value.substr(0, 6) == "$HOME/") {
            found = clean(std::string(home) + std::string(value.substr(5)));
        } else if (is_absolute_path(value)) {
            found = clean(value);
        }
    }
    return found;
}

DirectoryEnvironment DirectoryEnvironment::from_process() {
    DirectoryEnvironment environment;
    // Unset variables stay absent rather than becoming empty strings.
    for (const auto name : process_variables) {
        if (const char* value = std::getenv(std::string(name).c_str()))
            environment.variables[std::string(name)] = value;
    }
    // The password database is used only when HOME is unset. An empty HOME counts as set, so it is
    // kept and later fails the absolute-path test.
    if (!environment.variables.count("HOME")) {
        if (auto home = home_from_password_database(); !home.empty()) environment.variables["HOME"] = std::move(home);
    }
    // Must come after the HOME fallback, since the file's location may depend on HOME.
    environment.user_dirs = read_user_dirs(environment);
    std::error_code error;
    // On error the executable stays empty, and the resource folder then fails to resolve.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) environment.executable = executable.string();
    return environment;
}

Result<std::string> resolve_base_directory(BaseDirectory directory, const DirectoryEnvironment& environment,
                                           std::string_view identifier) {
    // A new Resolver per call; it holds references to the environment and identifier only for the
    // duration of the call.
    return Resolver(environment, identifier).resolve(directory);
}

}  // namespace keel
