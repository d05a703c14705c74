/*
 * Exercises WindowGroup, which answers window and monitor queries, against a ShellHost whose
 * window table, monitor list, primary index and cursor the fixture fills before setup. Every call
 * goes through ask, which builds a call from the main page, requires handle to take it and returns
 * its single reply. value and failure then insist on success or failure and parse the JSON text.
 * The tests cover per-window state, label defaulting and strict argument checks, the gate on
 * toggling maximize, monitor serialisation and half-open hit testing. They also cover queries made
 * when the host has no windows.
 */
#include <gtest/gtest.h>

#include "fake_shell.h"
#include "window/window_group.h"

namespace keel {
namespace {

using testing::call_from_main;
using testing::ReplyLog;
using testing::ShellHost;

// The work area is the full area minus a 30-pixel strip at the top. For 2560 by 1440 at 0,0 it
// sits at 0,30 and measures 2560 by 1410, which matches the primary JSON in MonitorsAndCursor.
MonitorInfo monitor(std::optional<std::string> name, std::int32_t x, std::int32_t y, std::uint32_t width,
                    std::uint32_t height, double scale = 1.0) {
    return MonitorInfo{std::move(name), {x, y}, {width, height}, {x, y + 30}, {width, height - 30}, scale};
}

class WindowGroupTest : public ::testing::Test {
protected:
    // Gives main a distinct value for every field the queries read, including minimizable false
    // and always_on_top true. This makes its answers differ from the default snapshot used for
    // other.
    void SetUp() override {
        WindowSnapshot main;
        main.inner_position = {110, 230};
        main.inner_size = {1920, 1200};
        main.outer_position = {100, 200};
        main.outer_size = {1940, 1250};
        main.scale_factor = 1.5;
        main.title = "MarlTide";
        main.theme = Theme::dark;
        main.focused = true;
        main.resizable = true;
        main.minimizable = false;
        main.always_on_top = true;
        host.windows.windows["main"] = main;
        // other keeps the snapshot defaults, which answer as an empty title, a light theme and not
        // always on top.
        host.windows.windows["other"] = WindowSnapshot{};
        // A wide monitor on the left of the primary one.
        host.windows.all_monitors = {monitor("DP-1", 0, 0, 2560, 1440, 1.5),
                                     monitor(std::nullopt, -1920, 0, 1920, 1080)};
        // primary is an index into all_monitors. window_monitor maps only main to index 0, so
        // current_monitor for other answers null.
        host.windows.primary = 0;
        host.windows.window_monitor["main"] = 0;
        // The cursor lies at a negative x, inside the left monitor, and cursor_position must pass
        // it through unchanged.
        host.windows.cursor = {-5, 17};
        ASSERT_TRUE(group.setup(host, Json()).ok());
    }

    // The answer of a call from the page in `main`; fails the test unless taken and answered once.
    Reply ask(const std::string& command, Json payload) {
        ReplyLog log;
        CallRecord call = call_from_main(command, std::move(payload), log);
        // ASSERT_* cannot be used in a function that returns a value, so a refused command is
        // recorded with EXPECT instead.
        EXPECT_TRUE(group.handle(call)) << command;
        return log.only();
    }
    Json value(const std::string& command, Json payload) {
        const Reply reply = ask(command, std::move(payload));
        EXPECT_TRUE(reply.is_ok()) << command << ": " << reply.json_text();
        return Json::parse(reply.json_text());
    }
    std::string failure(const std::string& command, Json payload) {
        const Reply reply = ask(command, std::move(payload));
        EXPECT_FALSE(reply.is_ok()) << command;
        // Failure replies hold the message as a JSON string, which get<std::string> unwraps for
        // direct comparison.
        return Json::parse(reply.json_text()).get<std::string>();
    }

    ShellHost host;
    WindowGroup group;
};

TEST_F(WindowGroupTest, AnswersEachQueryFromTheWindow) {
    const struct {
        const char* command;
        Json expected;
    } cases[] = {
        {"scale_factor", 1.5},
        {"inner_position", {{"x", 110}, {"y", 230}}},
        {"outer_position", {{"x", 100}, {"y", 200}}},
        {"inner_size", {{"width", 1920}, {"height", 1200}}},
        {"outer_size", {{"width", 1940}, {"height", 1250}}},
        {"title", "MarlTide"},
        {"theme", "dark"},
        {"is_fullscreen", false},
        {"is_minimized", false},
        {"is_maximized", false},
        {"is_focused", true},
        {"is_decorated", true},
        {"is_resizable", true},
        {"is_maximizable", true},
        {"is_minimizable", false},
        {"is_closable", true},
        {"is_visible", true},
        {"is_enabled", true},
        {"is_always_on_top", true},
    };
    // Fields that SetUp leaves alone answer true from the snapshot defaults: decorated,
    // maximizable, closable, visible and enabled.
    for (const auto& c : cases) EXPECT_EQ(value(c.command, {{"label", "main"}}), c.expected) << c.command;
    // Another label answers from its own window.
    EXPECT_EQ(value("title", {{"label", "other"}}), "");
    EXPECT_EQ(value("theme", {{"label", "other"}}), "light");
    EXPECT_EQ(value("is_always_on_top", {{"label", "other"}}), false);
}

TEST_F(WindowGroupTest, LabelDefaultsToTheCallersWindowAndIsCheckedStrictly) {
    // An absent label and a null label both fall back to the calling page's window, main.
    EXPECT_EQ(value("title", Json::object()), "MarlTide");
    EXPECT_EQ(value("title", {{"label", nullptr}}), "MarlTide");

    const struct {
        const char* command;
        Json payload;
        const char* message;
    } failures[] = {
        {"title", {{"label", "Main"}}, "window not found"},
        {"is_focused", {{"label", "nope"}}, "window not found"},
        {"current_monitor", {{"label", "nope"}}, "window not found"},
        {"available_monitors", {{"label", "nope"}}, "window not found"},
        {"cursor_position", {{"label", "nope"}}, "window not found"},
        {"internal_toggle_maximize", {{"label", "nope"}}, "window not found"},
        {"monitor_from_point", {{"label", "nope"}, {"x", 0}, {"y", 0}}, "window not found"},
        {"title",
         {{"label", 5}},
         "invalid args `label` for command `title`: invalid type: integer `5`, expected a string"},
        {"monitor_from_point",
         {{"x", "1"}, {"y", 0}},
         "invalid args `x` for command `monitor_from_point`: invalid type: string \"1\", expected a number"},
        {"monitor_from_point", {{"x", 1}}, "command monitor_from_point missing required key y"},
    };
    // Lookup is exact ("Main" fails), and every label-taking command reports an unknown label the
    // same way. Type errors name the key, the command and the offending value. A missing required
    // key is named with its command.
    for (const auto& f : failures) EXPECT_EQ(failure(f.command, f.payload), f.message) << f.payload.dump();

    ReplyLog log;
    CallRecord bytes = call_from_main("title", Json(), log);
    // With the JSON payload swapped for raw bytes, the group still takes the command but answers
    // with an error naming the key it wanted.
    bytes.payload = Bytes{1, 2};
    ASSERT_TRUE(group.handle(bytes));
    EXPECT_EQ(log.only_text(), "command title expected a value for key label but the IPC call used a bytes payload");
}

TEST_F(WindowGroupTest, ToggleMaximizeOnlyForWindowsTheUserMayResizeAndMaximize) {
    const struct {
        bool resizable, maximizable, toggles;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    // toggled records each maximize toggle done by the fake host, and clearing it per case
    // isolates the count. The call answers null either way, so only toggled shows whether both
    // flags were needed. Only the resizable-and-maximizable case toggles.
    for (const auto& c : cases) {
        host.windows.toggled.clear();
        host.windows.windows["main"].resizable = c.resizable;
        host.windows.windows["main"].maximizable = c.maximizable;
        EXPECT_EQ(value("internal_toggle_maximize", {{"label", "main"}}), Json());
        EXPECT_EQ(host.windows.toggled.size(), c.toggles ? 1u : 0u) << c.resizable << c.maximizable;
    }
}

TEST_F(WindowGroupTest, MonitorsAndCursor) {
    const Json primary = {
        {"name", "DP-1"},
        {"size", {{"width", 2560}, {"height", 1440}}},
        {"position", {{"x", 0}, {"y", 0}}},
        {"workArea", {{"position", {{"x", 0}, {"y", 30}}}, {"size", {{"width", 2560}, {"height", 1410}}}}},
        {"scaleFactor", 1.5},
    };
    // Both queries resolve to monitor 0 and serialise the same way. The work area is nested as
    // position and size, and the scale appears as scaleFactor.
    EXPECT_EQ(value("primary_monitor", Json::object()), primary);
    EXPECT_EQ(value("current_monitor", {{"label", "main"}}), primary);
    EXPECT_EQ(value("current_monitor", {{"label", "other"}}), Json());
    const Json all = value("available_monitors", Json::object());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], primary);
    EXPECT_EQ(all[1]["name"], Json()) << "a monitor without a name answers null";
    EXPECT_EQ(value("cursor_position", Json::object()), (Json{{"x", -5}, {"y", 17}}));

    // Without a primary index the query answers null rather than failing.
    host.windows.primary.reset();
    EXPECT_EQ(value("primary_monitor", Json::object()), Json());
}

// Each monitor area includes its left and top edges and excludes its right and bottom ones. For
// 2560 by 1440 at 0,0, x 2559.5 hits, while x 2560 or y 1440 miss. The unnamed left monitor spans
// x -1920 up to 0, so -1 hits it and -1921 misses.
TEST_F(WindowGroupTest, MonitorFromPointUsesHalfOpenAreas) {
    const struct {
        double x, y;
        Json name;  // "none" when no monitor holds the point
    } cases[] = {
        {0, 0, "DP-1"},   {2559.5, 1439, "DP-1"}, {2560, 10, "none"}, {10, 1440, "none"},
        {-1, 0, nullptr}, {-1920, 1079, nullptr}, {-1921, 0, "none"}, {100, -0.5, "none"},
    };
    for (const auto& c : cases) {
        const Json found = value("monitor_from_point", {{"x", c.x}, {"y", c.y}});
        // A hit on the unnamed monitor has a null name, so the string "none" marks a miss instead.
        if (c.name == "none") {
            EXPECT_EQ(found, Json()) << c.x << "," << c.y;
        } else {
            ASSERT_TRUE(found.is_object()) << c.x << "," << c.y;
            EXPECT_EQ(found["name"], c.name) << c.x << "," << c.y;
        }
    }
}

TEST_F(WindowGroupTest, ListsWindowsAndLeavesOtherCommandsToDispatch) {
    // get_all_windows answers with the labels of both windows in the fake table.
    EXPECT_EQ(value("get_all_windows", Json::object()), (Json{"main", "other"}));
    // Mutating commands are declined without a reply. So are the public toggle_maximize (as
    // opposed to the internal one), the empty name and a case-differing query name.
    for (const char* command : {"set_title", "create", "toggle_maximize", "", "Title"}) {
        ReplyLog log;
        CallRecord call = call_from_main(command, {{"label", "main"}}, log);
        EXPECT_FALSE(group.handle(call)) << command;
        EXPECT_TRUE(log.empty()) << command;
    }
}

TEST(WindowGroupWithoutWindows, RefusesQueries) {
    ShellHost host;
    // With has_windows false, setup still succeeds and a query such as title is still taken, but
    // it fails with a fixed message.
    host.has_windows = false;
    WindowGroup group;
    ASSERT_TRUE(group.setup(host, Json()).ok());
    ReplyLog log;
    CallRecord call = call_from_main("title", Json::object(), log);
    ASSERT_TRUE(group.handle(call));
    EXPECT_EQ(log.only_text(), "windows are not available");
}

}  // namespace
}  // namespace keel
