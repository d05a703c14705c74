/*
 * Exercises the call path from a page's invoke to its answer. dispatch splits a
 * plugin:group|command name and routes it to the group store or to the app handler. The group
 * store keeps groups in order and runs their setup. CallHandler classifies the page, checks the
 * bridge key, applies access rules and only then dispatches. Replies collect in a ReplyLog, so
 * each test can check that a call was answered exactly once or not at all.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/call_handler.h"
#include "bridge/dispatch.h"
#include "bridge/group_store.h"
#include "test_support.h"

namespace keel {
namespace {

using testing::call_for;
using testing::FakeHost;
using testing::ReplyLog;

// A group that takes the commands it lists and answers with "{group}:{command}".
class EchoGroup final : public CommandGroup {
public:
    // When setups is given, it receives one name=settings line per setup call; a non-empty
    // setup_error makes setup fail with that text.
    EchoGroup(std::string name, std::vector<std::string> commands, std::vector<std::string>* setups = nullptr,
              std::string setup_error = {})
        : CommandGroup(std::move(name)),
          commands_(std::move(commands)),
          setups_(setups),
          setup_error_(std::move(setup_error)) {}

    Result<void> setup(Host&, const Json& settings) override {
        // Default Json settings dump as null, so a group added with {} records, for example,
        // path=null.
        if (setups_ != nullptr) setups_->push_back(this->name() + "=" + settings.dump());
        if (!setup_error_.empty()) return make_error(setup_error_);
        return {};
    }

    bool handle(CallRecord& call) override {
        // Returning false for an unlisted command lets the dispatcher answer with its own
        // not-found error.
        if (std::find(commands_.begin(), commands_.end(), call.command) == commands_.end()) return false;
        call.responder.respond(Reply::ok_text(name() + ":" + call.command));
        return true;
    }

private:
    std::vector<std::string> commands_;
    std::vector<std::string>* setups_;
    std::string setup_error_;
};

// Stands in for the app's own handler: it answers only hello and declines everything else.
bool app_handler(CallRecord& call) {
    if (call.command != "hello") return false;
    call.responder.respond(Reply::ok_text("app:hello"));
    return true;
}

TEST(Dispatch, RoutesByPrefixAndAnswersOnce) {
    FakeHost host;
    GroupStore groups;
    ASSERT_TRUE(
        groups.add(std::make_unique<EchoGroup>("window", std::vector<std::string>{"title", ""}), host, {}).ok());
    ASSERT_TRUE(groups.add(std::make_unique<EchoGroup>("event", std::vector<std::string>{"emit"}), host, {}).ok());

    struct Case {
        const char* command;
        bool ok;
        const char* text;
    };
    // The group name is the text between plugin: and the first bar, and the command runs up to the
    // next bar, so extra segments are ignored. An unknown command in a known group names only the
    // bare command, and an unknown group names the group. The prefix is case-sensitive, so
    // Plugin:window|title falls through to the app handler and is refused under its full name.
    const std::vector<Case> cases = {
        {"plugin:window|title", true, "window:title"},
        {"plugin:event|emit|extra|more", true, "event:emit"},
        {"plugin:window", true, "window:"},  // no "|": empty bare command
        {"plugin:window|set_title", false, "Command set_title not found"},
        {"plugin:tray|new", false, "plugin tray not found"},
        {"plugin:|x", false, "plugin  not found"},
        {"plugin:Window|title", false, "plugin Window not found"},
        {"Plugin:window|title", false, "Command Plugin:window|title not found"},
        {"hello", true, "app:hello"},
        {"Hello", false, "Command Hello not found"},
        {"", false, "Command  not found"},
    };
    for (const auto& c : cases) {
        ReplyLog log;
        CallRecord call = call_for(c.command, Json::object(), log);
        dispatch(call, groups, app_handler);
        // Every call gets exactly one reply: a declined call must still be answered, and never
        // twice.
        ASSERT_EQ(log.replies->size(), 1u) << c.command;
        EXPECT_EQ(log.only().is_ok(), c.ok) << c.command;
        EXPECT_EQ(log.only_text(), c.text) << c.command;
    }

    ReplyLog log;
    CallRecord call = call_for("anything", Json::object(), log);
    // An empty app handler is accepted and acts as if it declined.
    dispatch(call, groups, CommandHandler{});
    EXPECT_EQ(log.only_text(), "Command anything not found");
}

TEST(GroupStore, ReRegisteringMovesTheGroupToTheEnd) {
    FakeHost host;
    GroupStore groups;
    std::vector<std::string> setups;
    for (const char* name : {"path", "event", "window"}) {
        ASSERT_TRUE(groups.add(std::make_unique<EchoGroup>(name, std::vector<std::string>{}, &setups), host, {}).ok());
    }
    // Adding path a second time drops the old entry and appends the new one, running its setup
    // with the new settings.
    ASSERT_TRUE(
        groups.add(std::make_unique<EchoGroup>("path", std::vector<std::string>{"join"}, &setups), host, Json{{"a", 1}})
            .ok());
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"event", "window", "path"}));
    EXPECT_EQ(setups, (std::vector<std::string>{"path=null", "event=null", "window=null", R"(path={"a":1})"}));
    ReplyLog log;
    CallRecord call = call_for("join", Json::object(), log);
    // route gives nullopt when no group has the name, and otherwise the group's handle result.
    // True here shows that the new path group, which lists join, took the old one's place.
    EXPECT_EQ(groups.route("path", call), std::optional<bool>(true));
}

TEST(GroupStore, FailedSetupLeavesTheStoreAsItWas) {
    FakeHost host;
    GroupStore groups;
    ASSERT_TRUE(groups.add(std::make_unique<EchoGroup>("menu", std::vector<std::string>{"old"}), host, {}).ok());
    // The replacement's setup fails, so the old menu group, which still handles old, must remain.
    auto failed =
        groups.add(std::make_unique<EchoGroup>("menu", std::vector<std::string>{}, nullptr, "no display"), host, {});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), "failed to set up command group menu: no display");
    ReplyLog log;
    CallRecord call = call_for("old", Json::object(), log);
    EXPECT_EQ(groups.route("menu", call), std::optional<bool>(true));
    EXPECT_EQ(groups.route("tray", call), std::nullopt);
}

TEST(GroupStore, SetupAllRunsPendingSetupsOnceInStoreOrder) {
    FakeHost host;
    GroupStore groups;
    std::vector<std::string> setups;
    // adopt stores a group without setting it up, while add sets it up at once. setup_all then
    // sets up only the pending groups, in store order, so a second call runs nothing.
    groups.adopt(std::make_unique<EchoGroup>("opener", std::vector<std::string>{}, &setups));
    ASSERT_TRUE(groups.add(std::make_unique<EchoGroup>("path", std::vector<std::string>{}, &setups), host, {}).ok());
    groups.adopt(std::make_unique<EchoGroup>("later", std::vector<std::string>{}, &setups));
    // Settings come by group name: opener gets {"x":true} and the others get a null Json.
    const auto settings = [](const std::string& name) { return name == "opener" ? Json{{"x", true}} : Json(); };
    ASSERT_TRUE(groups.setup_all(host, settings).ok());
    ASSERT_TRUE(groups.setup_all(host, settings).ok());
    EXPECT_EQ(setups, (std::vector<std::string>{"path=null", R"(opener={"x":true})", "later=null"}));
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"opener", "path", "later"}));

    GroupStore failing;
    failing.adopt(std::make_unique<EchoGroup>("broken", std::vector<std::string>{}, nullptr, "bad settings"));
    auto result = failing.setup_all(host, {});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.message(), "failed to set up command group broken: bad settings");
}

struct HandlerProbe {
    std::vector<std::string> steps;
    std::vector<std::string> wrong_keys;
    std::optional<std::string> refusal;

    // Builds a handler whose callbacks log each step into steps, so tests can see which stages ran
    // and in what order. URLs starting with keel: classify as local, access returns the current
    // refusal, and the default dispatch resolves with done.
    CallHandler make(std::function<void(CallRecord&)> dispatch = nullptr) {
        CallHandlerSettings settings;
        settings.key = "right-key-0123456789";
        settings.classify = [this](std::string_view url) {
            steps.push_back("classify " + std::string(url));
            return url.starts_with("keel:") ? Origin::local() : Origin::remote(std::string(url));
        };
        settings.access = [this](CallRecord& call) {
            steps.push_back(std::string("access ") + (call.origin.is_local() ? "local" : "remote"));
            return refusal;
        };
        settings.wrong_key = [this](const CallRecord& call) { wrong_keys.push_back(call.command); };
        settings.dispatch = dispatch ? std::move(dispatch) : [this](CallRecord& call) {
            steps.push_back("dispatch");
            call.responder.resolve(Json("done"));
        };
        return CallHandler(std::move(settings));
    }
};

CallRecord keyed_call(std::string key, const ReplyLog& log) {
    CallRecord call = call_for("plugin:window|title", Json::object(), log);
    call.page_url = "keel://localhost";
    call.key = std::move(key);
    return call;
}

TEST(CallHandler, ClassifiesChecksKeyAppliesAccessThenDispatches) {
    HandlerProbe probe;
    ReplyLog log;
    probe.make().handle(keyed_call("right-key-0123456789", log));
    // Classification runs before the key check, and access sees the origin it produced.
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"classify keel://localhost", "access local", "dispatch"}));
    EXPECT_EQ(log.only_text(), "done");
}

TEST(CallHandler, WrongKeyIsReportedAndNeverAnswered) {
    // Empty, one-short, one-long and wrong-case keys are all refused. The wrong key is reported
    // through wrong_key, no reply goes out, and only classify has run.
    for (const char* key : {"", "right-key-012345678", "right-key-0123456789x", "RIGHT-KEY-0123456789"}) {
        HandlerProbe probe;
        ReplyLog log;
        probe.make().handle(keyed_call(key, log));
        EXPECT_TRUE(log.empty()) << key;
        EXPECT_EQ(probe.wrong_keys, std::vector<std::string>{"plugin:window|title"}) << key;
        EXPECT_EQ(probe.steps, std::vector<std::string>{"classify keel://localhost"}) << key;
    }
}

TEST(CallHandler, RefusalIsAnsweredWithTheAccessText) {
    HandlerProbe probe;
    probe.refusal = "Command plugin:window|title not allowed by ACL";
    ReplyLog log;
    probe.make().handle(keyed_call("right-key-0123456789", log));
    EXPECT_FALSE(log.only().is_ok());
    EXPECT_EQ(log.only_text(), "Command plugin:window|title not allowed by ACL");
    // A refusal stops the call after access, so dispatch never runs.
    EXPECT_EQ(probe.steps.back(), "access local");
}

TEST(CallHandler, AThrowingHandlerIsAnsweredNotPropagated) {
    HandlerProbe probe;
    ReplyLog log;
    // The exception's text is answered as an error, with its invalid byte replaced.
    probe.make([](CallRecord&) { throw std::runtime_error("broken \xFF handler"); })
        .handle(keyed_call("right-key-0123456789", log));
    EXPECT_EQ(log.only_text(), "broken \xEF\xBF\xBD handler");

    // Before the key is checked nothing is answered, even on a throw.
    CallHandlerSettings settings;
    settings.key = "k";
    // This throw comes from classify, before the key check, so it is swallowed without a reply.
    settings.classify = [](std::string_view) -> Origin { throw std::runtime_error("classifier"); };
    ReplyLog silent;
    CallHandler(std::move(settings)).handle(keyed_call("k", silent));
    EXPECT_TRUE(silent.empty());
}

TEST(CallHandler, DefaultWrongKeyLineNeverShowsAKey) {
    CallHandlerSettings settings;
    settings.key = "SECRET-KEY-012345678";
    CallHandler handler(std::move(settings));
    ReplyLog log;
    CallRecord call = keyed_call("GUESSED-KEY-12345678", log);
    // A command holding a newline and quotes shows that page text cannot split the logged line.
    call.command = "greet\n\"forged line\"";
    ::testing::internal::CaptureStderr();
    handler.handle(std::move(call));
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(line.find("SECRET-KEY"), std::string::npos) << line;
    EXPECT_EQ(line.find("GUESSED-KEY"), std::string::npos) << line;
    EXPECT_NE(line.find("wrong key"), std::string::npos) << line;
    // One line: the page's text cannot add another.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.back(), '\n');
}

}  // namespace
}  // namespace keel
