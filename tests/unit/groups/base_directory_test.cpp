/*
 * Checks how resolve_base_directory turns a BaseDirectory into a folder path, using a
 * DirectoryEnvironment (its variables, executable path and user-dirs text) and an application
 * identifier. It also checks how read_base_directory reads a directory from a JSON number or name.
 * Each test builds an environment, usually from plain_home, and compares the single string that
 * resolved gives back. A success and an error can therefore share one table of expected values.
 * The cases cover home-based defaults, absolute and relative XDG variables, user-dirs lines,
 * folders that cannot be found, and refused JSON values.
 */
#include <gtest/gtest.h>

#include <string>

#include "groups/path/base_directory.h"

namespace keel {
namespace {

// Every app_ folder expected below ends in this identifier, except app_log, which adds logs after
// it.
constexpr std::string_view app_id = "com.marltide.app";

// A user with only a home folder: every other folder is the default.
DirectoryEnvironment plain_home() {
    // Sets no XDG variables and no user_dirs text, so every folder except resource comes from the
    // built-in defaults under the home folder.
    DirectoryEnvironment environment;
    environment.variables["HOME"] = "/home/ana";
    // resource resolves to the folder holding this path, with the file name dropped.
    environment.executable = "/opt/marltide/bin/marltide";
    return environment;
}

// Folds a Result into one string, the path on success and otherwise "error: " plus its message, so
// one expected string covers both outcomes.
std::string resolved(BaseDirectory directory, const DirectoryEnvironment& environment) {
    auto path = resolve_base_directory(directory, environment, app_id);
    return path ? *path : "error: " + path.message();
}

// data and local_data resolve to the same folder, and so do app_data and app_local_data. With no
// TMPDIR set, temp falls back to /tmp.
TEST(BaseDirectory, DefaultsUnderHome) {
    const auto environment = plain_home();
    const std::pair<BaseDirectory, std::string> cases[] = {
        {BaseDirectory::audio, "/home/ana/Music"},
        {BaseDirectory::cache, "/home/ana/.cache"},
        {BaseDirectory::config, "/home/ana/.config"},
        {BaseDirectory::data, "/home/ana/.local/share"},
        {BaseDirectory::local_data, "/home/ana/.local/share"},
        {BaseDirectory::document, "/home/ana/Documents"},
        {BaseDirectory::download, "/home/ana/Downloads"},
        {BaseDirectory::picture, "/home/ana/Pictures"},
        {BaseDirectory::public_share, "/home/ana/Public"},
        {BaseDirectory::video, "/home/ana/Videos"},
        {BaseDirectory::resource, "/opt/marltide/bin"},
        {BaseDirectory::temp, "/tmp"},
        {BaseDirectory::app_config, "/home/ana/.config/com.marltide.app"},
        {BaseDirectory::app_data, "/home/ana/.local/share/com.marltide.app"},
        {BaseDirectory::app_local_data, "/home/ana/.local/share/com.marltide.app"},
        {BaseDirectory::app_cache, "/home/ana/.cache/com.marltide.app"},
        {BaseDirectory::app_log, "/home/ana/.local/state/com.marltide.app/logs"},
        {BaseDirectory::desktop, "/home/ana/Desktop"},
        {BaseDirectory::executable, "/home/ana/.local/bin"},
        {BaseDirectory::font, "/home/ana/.local/share/fonts"},
        {BaseDirectory::home, "/home/ana"},
        {BaseDirectory::template_dir, "/home/ana/Templates"},
    };
    for (const auto& [directory, expected] : cases) {
        // Streams the enum as its number so a failing row shows which case broke.
        EXPECT_EQ(resolved(directory, environment), expected) << static_cast<int>(directory);
    }
}

TEST(BaseDirectory, XdgVariablesCountOnlyWhenAbsolute) {
    auto environment = plain_home();
    // The trailing slash is dropped when the identifier is appended: "/cfg/" gives
    // "/cfg/com.marltide.app", not a double slash.
    environment.variables["XDG_CONFIG_HOME"] = "/cfg/";
    environment.variables["XDG_CACHE_HOME"] = "relative/cache";  // ignored
    environment.variables["XDG_STATE_HOME"] = "/state";
    environment.variables["XDG_RUNTIME_DIR"] = "/run/user/1000";
    environment.variables["TMPDIR"] = "/var/tmp";
    EXPECT_EQ(resolved(BaseDirectory::app_config, environment), "/cfg/com.marltide.app");
    // relative/cache is not absolute, so the default under the home folder is kept.
    EXPECT_EQ(resolved(BaseDirectory::cache, environment), "/home/ana/.cache");
    EXPECT_EQ(resolved(BaseDirectory::app_log, environment), "/state/com.marltide.app/logs");
    // runtime is absent from the defaults table; it only resolves here because XDG_RUNTIME_DIR is
    // set.
    EXPECT_EQ(resolved(BaseDirectory::runtime, environment), "/run/user/1000");
    EXPECT_EQ(resolved(BaseDirectory::temp, environment), "/var/tmp");
}

TEST(BaseDirectory, UserDirsFileOverridesDefaults) {
    auto environment = plain_home();
    // Lines are KEY="value"; comment lines are skipped, a value may start with $HOME, and the
    // value is stored as given, accents included.
    environment.user_dirs =
        "# written by xdg-user-dirs-update\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
        "  XDG_MUSIC_DIR = \"/srv/music/\"\n"
        "XDG_VIDEOS_DIR=\"Videos\"\n"  // relative: ignored
        "XDG_DESKTOP_DIR=\"$HOME\"\n"
        "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n"  // not $HOME: ignored
        "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/New\"\n"  // the later line wins
        "XDG_TEMPLATES_DIR=\"$HOME/unterminated\n";
    EXPECT_EQ(resolved(BaseDirectory::download, environment), "/home/ana/Téléchargements");
    // Spaces before the key and around the = are accepted, and the trailing slash of the value is
    // removed.
    EXPECT_EQ(resolved(BaseDirectory::audio, environment), "/srv/music");
    // The relative value is dropped, so the default Videos folder under the home folder remains.
    EXPECT_EQ(resolved(BaseDirectory::video, environment), "/home/ana/Videos");
    // A bare $HOME is accepted and gives the home folder itself.
    EXPECT_EQ(resolved(BaseDirectory::desktop, environment), "/home/ana");
    // $HOMEWORK is not read as $HOME followed by WORK; the whole line is ignored and the default
    // stays.
    EXPECT_EQ(resolved(BaseDirectory::picture, environment), "/home/ana/Pictures");
    EXPECT_EQ(resolved(BaseDirectory::document, environment), "/home/ana/New");
    // The value lacks its closing quote, so the line is ignored and the default holds.
    EXPECT_EQ(resolved(BaseDirectory::template_dir, environment), "/home/ana/Templates");
}

// A HOME that is not absolute counts as unknown, so every home-based folder fails with one
// message. temp still falls back to /tmp, which needs no HOME. runtime names the unset variable,
// and resource fails because no executable is set.
TEST(BaseDirectory, FoldersThatCannotBeDetermined) {
    DirectoryEnvironment no_home;
    no_home.variables["HOME"] = "not/absolute";
    EXPECT_EQ(resolved(BaseDirectory::home, no_home), "error: the home directory is unknown");
    EXPECT_EQ(resolved(BaseDirectory::document, no_home), "error: the home directory is unknown");
    EXPECT_EQ(resolved(BaseDirectory::app_cache, no_home), "error: the home directory is unknown");
    EXPECT_EQ(resolved(BaseDirectory::temp, no_home), "/tmp");
    EXPECT_EQ(resolved(BaseDirectory::runtime, no_home),
              "error: the runtime directory is unknown: XDG_RUNTIME_DIR is not set");
    EXPECT_EQ(resolved(BaseDirectory::resource, no_home), "error: the executable's folder is unknown");

    // The identifier becomes one folder name under the base, so empty, parent-folder and
    // slash-bearing identifiers are refused. plain_home is valid, so only the identifier can cause
    // the failure.
    for (const std::string_view bad_id : {"", "..", "a/b"}) {
        const auto path = resolve_base_directory(BaseDirectory::app_data, plain_home(), bad_id);
        EXPECT_EQ(path.message(), "the application identifier is not a valid folder name") << bad_id;
    }
}

// Numbers run from 1 (audio) to 23 (template_dir), and names are CamelCase and must match exactly.
TEST(BaseDirectory, ReadByNumberOrName) {
    EXPECT_EQ(*read_base_directory(Json(1)), BaseDirectory::audio);
    EXPECT_EQ(*read_base_directory(Json(23)), BaseDirectory::template_dir);
    EXPECT_EQ(*read_base_directory(Json("AppLog")), BaseDirectory::app_log);
    EXPECT_EQ(*read_base_directory(Json("Public")), BaseDirectory::public_share);

    // 4294967297 is 2^32 + 1; cut to 32 bits it would become 1, audio, so it must be refused
    // whole. Lower-case "audio" and the string "1" are not names. 1.0 and null are type errors,
    // not unknown numbers.
    const std::pair<Json, std::string> refused[] = {
        {Json(0), "unknown base directory 0"},
        {Json(24), "unknown base directory 24"},
        {Json(-1), "unknown base directory -1"},
        {Json(4294967297ull), "unknown base directory 4294967297"},
        {Json("audio"), "unknown base directory \"audio\""},
        {Json("1"), "unknown base directory \"1\""},
        {Json(1.0), "invalid type: floating point `1.0`, expected a base directory number or name"},
        {Json(nullptr), "invalid type: null, expected a base directory number or name"},
    };
    for (const auto& [value, message] : refused) {
        const auto directory = read_base_directory(value);
        // ASSERT ends the whole test at the first accepted value, so message() is only read from
        // failures.
        ASSERT_FALSE(directory.ok()) << value;
        EXPECT_EQ(directory.message(), message);
    }
}

}  // namespace
}  // namespace keel
