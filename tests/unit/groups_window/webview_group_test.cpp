/*
 * Checks that a WebviewGroup, set up against a fake shell host, answers web-view queries made from
 * the main page and declines commands outside its set. Each table case is fed through
 * call_from_main into handle. The test then compares the ok flag and JSON body of the single
 * logged reply. A true return from handle means the group took the command, and one reply is then
 * expected.
 */
#include <gtest/gtest.h>

#include "fake_shell.h"
#include "webview/webview_group.h"

namespace keel {
namespace {

using testing::call_from_main;
using testing::ReplyLog;
using testing::ShellHost;

TEST(WebviewGroup, AnswersWebViewsByLabel) {
    ShellHost host;
    // Each view is given as label, window label, position and size. "side" sits at x 1920, to the
    // right of "main", so position and size answers show which view was chosen.
    host.windows.views = {{"main", "main", {0, 48}, {1920, 1152}}, {"side", "main", {1920, 48}, {300, 1152}}};
    WebviewGroup group;
    ASSERT_TRUE(group.setup(host, Json()).ok());

    const struct {
        const char* command;
        Json payload;
        bool ok;
        Json answer;
    } cases[] = {
        {"get_all_webviews", Json::object(), true,
         Json::array({{{"label", "main"}, {"windowLabel", "main"}}, {{"label", "side"}, {"windowLabel", "main"}}})},
        {"webview_position", {{"label", "side"}}, true, {{"x", 1920}, {"y", 48}}},
        {"webview_size", {{"label", "side"}}, true, {{"width", 300}, {"height", 1152}}},
        // Without a label: the calling web view.
        {"webview_size", Json::object(), true, {{"width", 1920}, {"height", 1152}}},
        {"webview_position", {{"label", "Side"}}, false, "webview not found"},
        {"webview_size",
         {{"label", true}},
         false,
         "invalid args `label` for command `webview_size`: invalid type: boolean `true`, expected a string"},
    };
    for (const auto& c : cases) {
        ReplyLog log;
        CallRecord call = call_from_main(c.command, c.payload, log);
        // Reading the reply through log.only() requires exactly one reply per taken call.
        ASSERT_TRUE(group.handle(call)) << c.command;
        EXPECT_EQ(log.only().is_ok(), c.ok) << c.command << " " << c.payload.dump();
        // A failure reply carries its message as a JSON string, so parsing the reply text yields a
        // plain string to compare. The label lookup is case-sensitive, so "Side" gives "webview
        // not found".
        EXPECT_EQ(Json::parse(log.only().json_text()), c.answer) << c.command << " " << c.payload.dump();
    }
}

TEST(WebviewGroup, DoesNotTakeTheDeveloperToolsToggle) {
    ShellHost host;
    WebviewGroup group;
    ASSERT_TRUE(group.setup(host, Json()).ok());
    // These commands carry the same label payload as accepted ones, yet handle must return false
    // and write nothing to the log.
    for (const char* command : {"internal_toggle_devtools", "set_webview_zoom", "webview_close"}) {
        ReplyLog log;
        CallRecord call = call_from_main(command, {{"label", "main"}}, log);
        EXPECT_FALSE(group.handle(call)) << command;
        EXPECT_TRUE(log.empty()) << command;
    }
}

}  // namespace
}  // namespace keel
