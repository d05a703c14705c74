/*
 * Tests AppGroup. A fixture sets the group up on a FakeHost and sends it calls built by Answers,
 * then reads each answer back as text such as `ok "MarlTide"` or `error "..."`. The tests cover
 * package details read from the host's context, the bundle type worked out from a BundleProbe,
 * per-web-view listeners and the callback scripts they trigger, argument errors, and commands the
 * group leaves unhandled.
 */
#include <gtest/gtest.h>

#include "fake_host.h"
#include "groups/app/app_group.h"

namespace keel {
namespace {

using testing::Answers;
using testing::FakeHost;

class AppGroupTest : public ::testing::Test {
protected:
    // setup must succeed before any test runs a command, and it is given nullptr for its second
    // argument.
    AppGroupTest() { EXPECT_TRUE(group.setup(host, nullptr).ok()); }

    // Each command must be handled, and the text of the most recent answer is returned.
    std::string run(const std::string& command, Json payload = Json::object(), std::string webview = "main") {
        auto call = answers.call(command, std::move(payload), std::move(webview));
        EXPECT_TRUE(group.handle(call)) << command;
        return answers.last();
    }

    FakeHost host;
    // The executable lies outside any listing and the flag is false, so bundle_type gives no type.
    AppGroup group{std::make_shared<AppListeners>(), BundleProbe{"/home/ana/build/marltide", false, ""}};
    Answers answers;
};

TEST_F(AppGroupTest, ApplicationInformation) {
    EXPECT_EQ(run("name"), R"(ok "MarlTide")");
    EXPECT_EQ(run("version"), R"(ok "0.1.0")");
    EXPECT_EQ(run("identifier"), R"(ok "com.marltide.app")");
    EXPECT_EQ(run("shell_version"), R"(ok "0.1.0")");
    // With this probe the bundle type is null.
    EXPECT_EQ(run("bundle_type"), "ok null");
}

TEST(BundleType, FromWhereTheExecutableLives) {
    // A listed executable at /usr/bin/marltide gives deb, and a true flag gives appimage even with
    // an empty listing. Being listed is not enough, though: the last two cases list the executable
    // yet get no type.
    const std::string listed = "/.\n/usr\n/usr/bin\n/usr/bin/marltide\n/usr/share/applications/marltide.desktop\n";
    const struct {
        BundleProbe probe;
        std::optional<std::string> type;
    } cases[] = {
        {{"/usr/bin/marltide", false, listed}, "deb"},
        {{"/usr/bin/marltide", true, listed}, "appimage"},
        {{"/tmp/.mount_x/usr/bin/marltide", true, ""}, "appimage"},
        {{"/usr/bin/marltide", false, ""}, std::nullopt},          // copied there by hand
        {{"/usr/bin/marltide-dev", false, listed}, std::nullopt},  // another file
        {{"/usr/bin/sub/marltide", false, "/usr/bin/sub/marltide\n"}, std::nullopt},
        {{"/opt/marltide/marltide", false, "/opt/marltide/marltide\n"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(bundle_type(c.probe), c.type) << c.probe.executable;
}

TEST_F(AppGroupTest, ListenersAreKeptPerWebviewAndNotified) {
    EXPECT_EQ(run("register_listener", Json{{"event", "back-button"}, {"handler", 7}}), "ok null");
    // A repeated registration of the same handler from the same web view is stored only once, so
    // the count below is 2, not 3.
    EXPECT_EQ(run("register_listener", Json{{"event", "back-button"}, {"handler", 7}}), "ok null");  // kept once
    EXPECT_EQ(run("register_listener", Json{{"event", "back-button"}, {"handler", 9}}, "second"), "ok null");
    EXPECT_EQ(group.listeners()->listeners_of("back-button").size(), 2u);

    group.listeners()->notify(host, "back-button", Json{{"canGoBack", true}});
    ASSERT_EQ(host.scripts.size(), 2u);
    EXPECT_EQ(host.scripts[0].webview, "main");
    EXPECT_EQ(host.scripts[0].source, R"(window.__KEEL_BRIDGE__.runCallback(7, {"canGoBack":true}))");
    EXPECT_EQ(host.scripts[1].webview, "second");

    // Another web view cannot remove this page's listener.
    EXPECT_EQ(run("remove_listener", Json{{"event", "back-button"}, {"handler", 7}}, "second"), "ok null");
    // Removal from "second" left both listeners, so a web view can only remove its own.
    EXPECT_EQ(group.listeners()->listeners_of("back-button").size(), 2u);
    EXPECT_EQ(run("remove_listener", Json{{"event", "back-button"}, {"handler", 7}}), "ok null");
    // forget_webview drops every listener of that web view in one step.
    group.listeners()->forget_webview("second");
    EXPECT_TRUE(group.listeners()->listeners_of("back-button").empty());
}

TEST_F(AppGroupTest, ListenerArgumentErrors) {
    EXPECT_EQ(run("register_listener", Json{{"event", "a b"}, {"handler", 1}}), R"(error "invalid event name")");
    EXPECT_EQ(run("register_listener", Json{{"event", "x"}}),
              R"(error "command register_listener missing required key handler")");
    EXPECT_EQ(run("remove_listener", Json{{"event", "x"}, {"handler", -1}}),
              "error \"invalid args `handler` for command `remove_listener`: invalid type: integer `-1`, expected "
              "an unsigned 32-bit integer\"");
}

TEST_F(AppGroupTest, UngrantedCommandsAreLeftToDispatch) {
    for (const char* command : {"app_show", "set_app_theme", "default_window_icon", "Name"}) {
        auto call = answers.call(command);
        // Unhandled commands, including "Name" with a different case, return false, and no answer
        // is recorded.
        EXPECT_FALSE(group.handle(call)) << command;
    }
    EXPECT_TRUE(answers.replies.empty());
}

}  // namespace
}  // namespace keel
