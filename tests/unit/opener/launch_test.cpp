/*
 * Tests the opener's launch helpers. Command builders must keep targets and application names as
 * single arguments. run_and_wait reports an exit status, a signal or the exec error text.
 * spawn_detached starts a process in a new session with standard output on /dev/null and inherited
 * descriptors closed. Path helpers either canonicalise against the file system or resolve dot
 * segments first. In the detached test, the child writes its session, output target and descriptor
 * state to a file that the test polls for.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "opener/launch_commands.h"
#include "opener/paths.h"
#include "opener/process.h"
#include "temp_dir.h"

namespace keel {
namespace {

TEST(LaunchCommands, TargetsAndApplicationsAreSingleArguments) {
    // The string holds spaces, quotes, pipes and shell substitution syntax, and each builder must
    // place it in one argument unchanged.
    const std::string hostile = "https://x.example/a b?q=$(touch pwned);`id`|true&x='\"";
    EXPECT_EQ(default_handler_command(hostile), (Command{"xdg-open", hostile}));
    // The -- ends gtk-launch's option parsing, so an application name starting with dashes is
    // taken as a name rather than an option.
    EXPECT_EQ(named_application_command(hostile, "--help"), (Command{"gtk-launch", "--", "--help", hostile}));
    EXPECT_EQ(describe_command(named_application_command("https://x/", "firefox-esr")),
              "gtk-launch -- firefox-esr https://x/");
}

TEST(Process, WaitedLaunchReportsHowItEnded) {
    EXPECT_TRUE(run_and_wait({"true"}).ok());
    const struct {
        Command command;
        const char* message;
    } failures[] = {
        {{"false"}, "Launcher false failed with exit status 1"},
        {{"sh", "-c", "exit 3", "ignored"}, "Launcher sh -c exit 3 ignored failed with exit status 3"},
        {{"sh", "-c", "kill -9 $$"}, "Launcher sh -c kill -9 $$ failed with signal 9"},
        {{"keel-no-such-launcher"}, "No such file or directory"},
        {{"/dev/null"}, "Permission denied"},
        {{std::string("tr\0ue", 5)}, "Invalid argument"},
        {{}, "empty launcher command"},
    };
    // Exit status and signal come from waiting on the child. Exec failures surface as system error
    // text: a missing program, the non-executable /dev/null and an embedded NUL. An empty command
    // is rejected with its own message.
    for (const auto& f : failures) {
        const auto result = run_and_wait(f.command);
        ASSERT_FALSE(result.ok()) << f.message;
        EXPECT_EQ(result.message(), f.message);
    }
}

TEST(Process, DetachedLaunchRunsInItsOwnSessionWithNothingInherited) {
    const testing::TempDir dir;
    int leaked[2];
    ASSERT_EQ(pipe(leaked), 0);  // not close-on-exec: the launcher must close it anyway
    const std::string report = dir / "report";
    // The script reads field 6 of its /proc stat, which is the session id, resolves fd 1 and tests
    // whether the leaked write end is still open. It writes through a temporary file renamed into
    // place, so the poller never reads a partial report.
    const std::string script =
        "sid=$(cut -d' ' -f6 /proc/$$/stat); out=$(readlink /proc/$$/fd/1); "
        "if [ -e /proc/$$/fd/" +
        std::to_string(leaked[1]) +
        " ]; then fd=open; else fd=closed; fi; "
        "echo \"$sid $out $fd\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"";

    // The second "sh" becomes $0 for the script, and report becomes $1.
    ASSERT_TRUE(spawn_detached({"sh", "-c", script, "sh", report}).ok());
    // The intermediate child has been reaped: nothing is left to wait for.
    errno = 0;
    // waitpid(-1) failing with ECHILD means the test process has no children left. So the
    // intermediate child was already reaped, and the final process is not its child.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // Polls for the renamed report every 10 ms, for up to 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(report) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_t session = 0;
    std::string out, fd;
    std::ifstream(report) >> session >> out >> fd;
    EXPECT_NE(session, 0);
    // A session different from the test's own shows the child runs in a new session, and a session
    // of zero would mean no report was read.
    EXPECT_NE(session, getsid(0));
    EXPECT_EQ(out, "/dev/null");
    EXPECT_EQ(fd, "closed");
    close(leaked[0]);
    close(leaked[1]);

    const auto missing = spawn_detached({"keel-no-such-launcher"});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(), "No such file or directory");
}

TEST(Paths, CanonicalPathFollowsLinksAndNeedsAnExistingPath) {
    const testing::TempDir dir;
    std::ofstream(dir / "file.txt") << "x";
    std::filesystem::create_symlink(dir / "file.txt", dir / "link");

    // canonical_path follows the symlink to the real file and needs every component to exist.
    // "./sub/../" fails because sub is missing. An embedded NUL gives Invalid argument, and a path
    // through a regular file gives Not a directory.
    EXPECT_EQ(canonical_path(dir / "link").value(), dir / "file.txt");
    EXPECT_EQ(canonical_path(dir / "./sub/../file.txt").message(), "No such file or directory");
    EXPECT_EQ(canonical_path(dir / "missing").message(), "No such file or directory");
    EXPECT_EQ(canonical_path("").message(), "No such file or directory");
    EXPECT_EQ(canonical_path(dir / "file.txt" + std::string("\0/x", 3)).message(), "Invalid argument");
    EXPECT_EQ(canonical_path(dir / "file.txt/inner").message(), "Not a directory");

    // resolved_path does not need intermediate components to exist: missing/../link collapses to
    // the link, which is then followed to file.txt. Likewise link/../../x yields the parent of the
    // temporary directory joined with x, which need not exist.
    EXPECT_EQ(resolved_path(dir / "missing/../link").value(), dir / "file.txt");
    EXPECT_EQ(resolved_path(dir / "link/../../x").value(), (dir.path().parent_path() / "x").string());
}

}  // namespace
}  // namespace keel
