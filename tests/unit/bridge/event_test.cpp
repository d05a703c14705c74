/*
 * Checks event routing between native code and pages. EventTarget decides which listeners a sent
 * event reaches. EventBus keeps listeners per webview and injects scripts to register, notify and
 * unregister them. EventGroup exposes listen, unlisten, emit and emit_to as page commands with
 * their argument errors. FakeHost stands in for the pages, and its scripts list records each
 * injected script with its webview.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "event/event_bus.h"
#include "event/event_group.h"
#include "test_support.h"

namespace keel {
namespace {

using testing::call_for;
using testing::FakeHost;
using testing::ReplyLog;

TEST(EventTarget, MatchingRules) {
    const auto any = EventTarget::any();
    const auto app = EventTarget::app();
    const auto main_window = EventTarget::window("main");
    const auto other_window = EventTarget::window("other");
    const auto main_webview = EventTarget::webview("main");
    const EventTarget any_main{EventTarget::Kind::any_label, "main"};
    struct Case {
        EventTarget listener;
        EventTarget sent;
        bool match;
    };
    // An Any target on either side matches everything. Window and webview targets need the same
    // kind and the same label. An any_label target matches a labelled target with the same label,
    // as with webview main, but never app. App matches only app.
    const std::vector<Case> cases = {
        {any, main_window, true},
        {main_window, any, true},
        {main_window, main_window, true},
        {main_window, other_window, false},
        {main_window, main_webview, false},
        {any_main, main_webview, true},
        {main_webview, any_main, true},
        {any_main, app, false},
        {app, any_main, false},
        {app, app, true},
        {any_main, other_window, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(event_targets_match(c.listener, c.sent), c.match)
            << c.listener.to_json().dump() << " <- " << c.sent.to_json().dump();
    }
}

TEST(EventTarget, ReadsThePageForm) {
    // A null target reads as Any. Kind names are capitalised, and a Window needs a string label. A
    // bare string, or an object without a kind, is refused.
    EXPECT_EQ(*EventTarget::from_json(Json()), EventTarget::any());
    EXPECT_EQ(*EventTarget::from_json(Json{{"kind", "Window"}, {"label", "main"}}), EventTarget::window("main"));
    EXPECT_EQ(*EventTarget::from_json(Json{{"kind", "App"}}), EventTarget::app());
    for (const Json& bad : {Json("main"), Json{{"kind", "Window"}}, Json{{"kind", "window"}, {"label", "main"}},
                            Json{{"kind", "Window"}, {"label", 1}}, Json::object()}) {
        EXPECT_FALSE(EventTarget::from_json(bad).ok()) << bad.dump();
    }
    const EventTarget round_trip{EventTarget::Kind::webview_window, "w"};
    EXPECT_EQ(*EventTarget::from_json(round_trip.to_json()), round_trip);
}

TEST(EventName, AllowedCharacters) {
    // Names may use letters, digits, dash, slash, colon and underscore. Spaces, dots, quotes,
    // non-ASCII letters, newlines and the empty name are refused.
    for (const char* name : {"a", "keel://drag-drop", "my_event/2:x", "Z-9"}) EXPECT_TRUE(is_valid_event_name(name));
    for (const char* name : {"", "a b", "a.b", "a'b", "x\"", "é", "a\n"}) EXPECT_FALSE(is_valid_event_name(name));
}

struct BusFixture {
    FakeHost host;
    EventBus bus{host};

    std::uint32_t listen(const std::string& webview, const std::string& window, const std::string& event,
                         EventTarget target, std::uint32_t handler) {
        auto id = bus.listen(webview, window, event, std::move(target), handler);
        EXPECT_TRUE(id.ok()) << id.message();
        // A failed listen is reported by the EXPECT and returns 0, so the test can go on.
        return id.ok() ? *id : 0;
    }
};

TEST(EventBus, DeliversToMatchingListenersOneScriptPerWebview) {
    BusFixture f;
    // Each listen injects one registration script into the listener's webview, so the four listens
    // leave four scripts.
    const auto a = f.listen("main", "main", "ping", EventTarget::any(), 100);
    const auto b = f.listen("main", "main", "ping", EventTarget::window("main"), 101);
    const auto c = f.listen("side", "other", "ping", EventTarget::window("other"), 102);
    f.listen("side", "other", "pong", EventTarget::any(), 103);
    EXPECT_NE(a, b);
    ASSERT_EQ(f.host.scripts.size(), 4u);
    EXPECT_EQ(f.host.scripts[0].webview, "main");
    // Registration writes the listener's target and handler id into the page's registry, under the
    // event name and keyed by the id listen returned.
    EXPECT_EQ(f.host.scripts[0].source,
              "(() => { const registry = window['__internal_unstable_listeners_object_id__']; if (!registry) return; "
              "const name = \"ping\"; const byId = registry[name] || (registry[name] = Object.create(null)); byId[" +
                  std::to_string(a) + "] = {target: {\"kind\":\"Any\"}, handlerId: 100}; })()");

    f.host.scripts.clear();
    // With no target the event reaches every ping listener. Each webview gets a single script
    // listing its matching ids, so main receives a and b together.
    ASSERT_TRUE(f.bus.emit("ping", Json{{"x", 1}}).ok());
    ASSERT_EQ(f.host.scripts.size(), 2u);
    EXPECT_EQ(f.host.scripts[0].webview, "main");
    EXPECT_EQ(f.host.scripts[0].source,
              "(() => { const notify = window['__internal_unstable_listeners_function_id__']; if (typeof notify === "
              "'function') notify({event: \"ping\", payload: {\"x\":1}}, [" +
                  std::to_string(a) + "," + std::to_string(b) + "]); })()");
    EXPECT_EQ(f.host.scripts[1].webview, "side");
    EXPECT_NE(f.host.scripts[1].source.find("[" + std::to_string(c) + "]"), std::string::npos);

    // Sent to window "other": the Any listener and the "other" listener.
    f.host.scripts.clear();
    // b listens for window main only, so just a in main and c in side are notified.
    ASSERT_TRUE(f.bus.emit("ping", Json(), EventTarget::window("other")).ok());
    ASSERT_EQ(f.host.scripts.size(), 2u);
    EXPECT_NE(f.host.scripts[0].source.find("payload: null}, [" + std::to_string(a) + "]"), std::string::npos);
    EXPECT_NE(f.host.scripts[1].source.find("[" + std::to_string(c) + "]"), std::string::npos);

    // Nobody listens: no script at all.
    f.host.scripts.clear();
    ASSERT_TRUE(f.bus.emit("silence", Json()).ok());
    EXPECT_TRUE(f.host.scripts.empty());
}

TEST(EventBus, UnlistenAndForgetStopDelivery) {
    BusFixture f;
    const auto id = f.listen("main", "main", "keel://close-requested", EventTarget::window("main"), 5);
    // has_listener compares by target, so a listener for window main is not found for window
    // other; window_has_listener asks the same question by window label.
    EXPECT_TRUE(f.bus.has_listener("keel://close-requested", EventTarget::window("main")));
    EXPECT_FALSE(f.bus.has_listener("keel://close-requested", EventTarget::window("other")));
    EXPECT_TRUE(f.bus.window_has_listener("keel://close-requested", "main"));
    EXPECT_FALSE(f.bus.window_has_listener("keel://close-requested", "other"));

    f.host.scripts.clear();
    // unlisten injects one script that unregisters the page callback and deletes the registry
    // entry.
    f.bus.unlisten("main", "keel://close-requested", id);
    ASSERT_EQ(f.host.scripts.size(), 1u);
    EXPECT_NE(f.host.scripts[0].source.find("window.__KEEL_BRIDGE__.unregisterCallback(record.handlerId)"),
              std::string::npos);
    EXPECT_NE(f.host.scripts[0].source.find("delete byId[" + std::to_string(id) + "]"), std::string::npos);
    EXPECT_FALSE(f.bus.window_has_listener("keel://close-requested", "main"));

    f.listen("main", "main", "drop", EventTarget::any(), 6);
    // forget_webview drops every listener of that webview, so the Any listener on drop no longer
    // counts.
    f.bus.forget_webview("main");
    EXPECT_FALSE(f.bus.has_listener("drop", EventTarget::any()));
}

TEST(EventBus, RefusesInvalidEventNames) {
    BusFixture f;
    auto listened = f.bus.listen("main", "main", "bad name", EventTarget::any(), 1);
    ASSERT_FALSE(listened.ok());
    EXPECT_EQ(listened.message(), "invalid event name");
    // Event names are written into script text, so listen and emit both refuse invalid ones, and
    // neither injects a script.
    auto emitted = f.bus.emit("x'); alert(1); ('", Json());
    ASSERT_FALSE(emitted.ok());
    EXPECT_EQ(emitted.message(), "invalid event name");
    EXPECT_TRUE(f.host.scripts.empty());
}

TEST(EventGroup, CommandsAndTheirArgumentErrors) {
    FakeHost host;
    auto bus = std::make_shared<EventBus>(host);
    EventGroup group(bus);

    // Every call comes from the webview and window named main. Each listed command must be
    // handled, even when it answers with an error.
    const auto run = [&](const std::string& command, Json payload) {
        ReplyLog log;
        CallRecord call = call_for(command, std::move(payload), log);
        call.webview_label = "main";
        call.window_label = "main";
        EXPECT_TRUE(group.handle(call)) << command;
        return log;
    };

    ReplyLog listened = run("listen", Json{{"event", "ping"}, {"target", {{"kind", "Any"}}}, {"handler", 9}});
    ASSERT_TRUE(listened.only().is_ok());
    // listen answers with the new listener id as JSON, and unlisten later takes that id back as
    // eventId.
    const auto id = Json::parse(listened.only().json_text()).get<std::uint32_t>();
    EXPECT_TRUE(bus->has_listener("ping", EventTarget::any()));

    EXPECT_TRUE(run("emit", Json{{"event", "ping"}}).only().is_ok());
    EXPECT_NE(host.scripts.back().source.find("payload: null}, [" + std::to_string(id) + "]"), std::string::npos);
    EXPECT_TRUE(
        run("emit_to", Json{{"target", {{"kind", "Window"}, {"label", "main"}}}, {"event", "ping"}, {"payload", "hi"}})
            .only()
            .is_ok());
    EXPECT_NE(host.scripts.back().source.find("payload: \"hi\"}"), std::string::npos);
    EXPECT_TRUE(run("unlisten", Json{{"event", "ping"}, {"eventId", id}}).only().is_ok());
    EXPECT_FALSE(bus->has_listener("ping", EventTarget::any()));

    struct Case {
        const char* command;
        Json payload;
        const char* error;
    };
    // A missing key names the command and the key. A wrong type names the key, the command and the
    // value found. Checks on meaning, such as the event name or the target, answer with their own
    // text.
    const std::vector<Case> cases = {
        {"listen", Json{{"target", nullptr}, {"handler", 1}}, "command listen missing required key event"},
        {"listen", Json{{"event", "a b"}, {"target", nullptr}, {"handler", 1}}, "invalid event name"},
        {"listen", Json{{"event", "a"}, {"target", nullptr}, {"handler", -1}},
         "invalid args `handler` for command `listen`: invalid type: integer `-1`, expected an unsigned 32-bit "
         "integer"},
        {"listen", Json{{"event", "a"}, {"target", "main"}, {"handler", 1}},
         "invalid args `target` for command `listen`: invalid event target"},
        {"unlisten", Json{{"event", "a"}, {"eventId", "1"}},
         "invalid args `eventId` for command `unlisten`: invalid type: string \"1\", expected an unsigned 32-bit "
         "integer"},
        {"emit", Json{{"event", 3}},
         "invalid args `event` for command `emit`: invalid type: integer `3`, expected a string"},
        {"emit_to", Json{{"event", "a"}}, "command emit_to missing required key target"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.command, c.payload).only_text(), c.error) << c.command;

    ReplyLog bytes_log;
    CallRecord bytes = call_for("emit", Json(), bytes_log);
    // A bytes payload has no keys to read, so emit refuses it with its own message.
    bytes.payload = Bytes{1};
    EXPECT_TRUE(group.handle(bytes));
    EXPECT_EQ(bytes_log.only_text(),
              "command emit expected a value for key event but the IPC call used a bytes payload");

    ReplyLog unknown_log;
    CallRecord unknown = call_for("once", Json::object(), unknown_log);
    // once is not one of the group's commands, so it is declined without a reply.
    EXPECT_FALSE(group.handle(unknown));
    EXPECT_TRUE(unknown_log.empty());
}

}  // namespace
}  // namespace keel
