/*
 * Runs PathGroup's commands through handle with a DirectoryEnvironment that sets only HOME, and
 * compares the text of each reply. resolve_directory takes a base directory by number or name and
 * can append a relative path, which is normalized first. The other commands work on path text
 * alone, except resolve, which starts from the current directory. Argument errors name the command
 * and the key, while errors from resolving pass through unwrapped.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_host.h"
#include "groups/path/path_group.h"

namespace keel {
namespace {

using testing::Answers;
using testing::FakeHost;

DirectoryEnvironment test_environment() {
    DirectoryEnvironment environment;
    // Only HOME is set: no XDG variables, no runtime directory and no executable.
    environment.variables["HOME"] = "/home/ana";
    return environment;
}

class PathGroupTest : public ::testing::Test {
protected:
    // The environment goes in at construction and setup comes after. The identifier in the
    // expected paths is not part of test_environment.
    PathGroupTest() : group(test_environment()) { EXPECT_TRUE(group.setup(host, nullptr).ok()); }

    std::string run(const std::string& command, Payload payload) {
        auto call = answers.call(command, std::move(payload));
        EXPECT_TRUE(group.handle(call)) << command;
        return answers.last();
    }

    FakeHost host;
    PathGroup group;
    Answers answers;
};

TEST_F(PathGroupTest, ResolveDirectoryUsesTheApplicationIdentifier) {
    // "settings/../a.json" is normalized before it is appended, so settings drops out. A null path
    // counts as no path.
    EXPECT_EQ(run("resolve_directory", Json{{"directory", 14}}), R"(ok "/home/ana/.local/share/com.marltide.app")");
    EXPECT_EQ(run("resolve_directory", Json{{"directory", "AppConfig"}, {"path", "settings/../a.json"}}),
              R"(ok "/home/ana/.config/com.marltide.app/a.json")");
    EXPECT_EQ(run("resolve_directory", Json{{"directory", 21}, {"path", nullptr}}), R"(ok "/home/ana")");
}

TEST_F(PathGroupTest, ResolveDirectoryErrors) {
    // Out-of-range numbers are refused by the directory reader, and its message is wrapped with
    // the key and command.
    EXPECT_EQ(run("resolve_directory", Json{{"directory", 99}}),
              "error \"invalid args `directory` for command `resolve_directory`: unknown base directory 99\"");
    EXPECT_EQ(run("resolve_directory", Json::object()),
              R"(error "command resolve_directory missing required key directory")");
    // The resolver's own error comes back as is, without the invalid-args wrapper.
    EXPECT_EQ(run("resolve_directory", Json{{"directory", 22}}),
              R"(error "the runtime directory is unknown: XDG_RUNTIME_DIR is not set")");
    EXPECT_EQ(run("resolve_directory", Json{{"directory", 1}, {"path", 5}}),
              "error \"invalid args `path` for command `resolve_directory`: invalid type: integer `5`, expected a "
              "string\"");
}

TEST_F(PathGroupTest, StringCommands) {
    const struct {
        std::string command;
        Payload payload;
        std::string answer;
    } table[] = {
        {"join", Json{{"paths", {"a", "b", "../c"}}}, R"(ok "a/c")"},
        {"join", Json{{"paths", Json::array()}}, R"(ok ".")"},
        {"normalize", Json{{"path", ""}}, R"(ok ".")"},
        {"normalize", Json{{"path", "/a//b/./../c"}}, R"(ok "/a/c")"},
        {"dirname", Json{{"path", "/a/b.txt"}}, R"(ok "/a")"},
        {"basename", Json{{"path", "/a/b.txt"}}, R"(ok "b.txt")"},
        {"basename", Json{{"path", "/a/b.txt"}, {"ext", ".txt"}}, R"(ok "b")"},
        {"extname", Json{{"path", "/a/b.txt"}}, R"(ok ".txt")"},
        {"extname", Json{{"path", "/a/b"}}, R"(error "path /a/b has no extension")"},
        {"is_absolute", Json{{"path", "/a"}}, "ok true"},
        {"is_absolute", Json{{"path", "a"}}, "ok false"},
        {"resolve", Json{{"paths", {"/x", "y"}}}, R"(ok "/x/y")"},
        {"join", Json{{"paths", {"a", 1}}},
         "error \"invalid args `paths` for command `join`: invalid type: integer `1`, expected a string\""},
        {"join", Json{{"paths", "a"}},
         "error \"invalid args `paths` for command `join`: invalid type: string \\\"a\\\", expected a sequence\""},
        {"normalize", Bytes{1, 2},
         R"(error "command normalize expected a value for key path but the IPC call used a bytes payload")"},
    };
    // The command is streamed on failure to name the row.
    for (const auto& row : table) EXPECT_EQ(run(row.command, row.payload), row.answer) << row.command;
}

TEST_F(PathGroupTest, ResolveIsRelativeToTheCurrentDirectory) {
    const std::string cwd = std::filesystem::current_path().string();
    // Json(...).dump() quotes and escapes the expected path the same way the reply does.
    EXPECT_EQ(run("resolve", Json{{"paths", {"a", "b"}}}), "ok " + Json(cwd + "/a/b").dump());
    // An empty list resolves to the current directory itself.
    EXPECT_EQ(run("resolve", Json{{"paths", Json::array()}}), "ok " + Json(cwd).dump());
}

TEST_F(PathGroupTest, UnknownCommandIsLeftToDispatch) {
    // home_dir is not one of this group's commands, so handle returns false and no reply is sent.
    auto call = answers.call("home_dir");
    EXPECT_FALSE(group.handle(call));
    EXPECT_TRUE(answers.replies.empty());
}

}  // namespace
}  // namespace keel
