/*
 * Tests the opener group against a host that holds spawned work until the test runs it, and a
 * desktop that only records what it is asked to do. Each call goes through a CallRecord whose
 * responder appends "ok <json>" or "error <json>" to a list. The record is passed to
 * OpenerGroup::handle, and then run_tasks runs the queued worker tasks, so a test can tell apart
 * what happened on the calling thread from what happened on the worker. The fixture sets a group
 * scope that allows four URL schemes before setup. Tests replace that scope, add command scopes
 * through a lookup keyed by scope id, or attach granting entries to the call. The recorded desktop
 * calls show which launches passed the scope check and in what form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <keel/context.h>
#include <keel/host.h>

#include "../bridge/test_support.h"
#include "groups/opener/opener_group.h"
#include "temp_dir.h"

namespace keel {
namespace {

// Writes each desktop request into calls as one line of text and answers every request with
// outcome, so a test can read the launch order and make launches fail.
class FakeDesktop final : public Desktop {
public:
    Result<void> open_detached(const std::string& target) override {
        calls.push_back("detached " + target);
        return outcome;
    }
    Result<void> open_with(const std::string& target, const std::string& application) override {
        calls.push_back("with " + application + " " + target);
        return outcome;
    }
    Result<void> reveal(const std::vector<std::string>& paths) override {
        std::string call = "reveal";
        for (const auto& path : paths) call += " " + path;
        calls.push_back(call);
        return outcome;
    }

    std::vector<std::string> calls;
    // Left default-constructed, launches succeed, as the "ok null" answers show; a test assigns an
    // error here to check that the group passes it back unchanged.
    Result<void> outcome;
};

// Keeps spawned tasks until the test runs them, so a test sees what
// happens on the main thread and what happens on a worker.
class DeferringHost final : public testing::FakeHost {
public:
    // Queues the task instead of running it, so handle returns before any launch or answer
    // happens.
    void spawn(std::function<void()> task) override { tasks.push_back(std::move(task)); }
    Desktop& desktop() override { return fake_desktop; }

    void run_tasks() {
        // Moves the queue out before running it, so a task that spawns more work adds to a fresh
        // queue instead of the vector being iterated.
        auto pending = std::move(tasks);
        // A moved-from vector is only valid, not guaranteed empty, so it is cleared explicitly
        // before new tasks arrive.
        tasks.clear();
        for (auto& task : pending) task();
    }

    std::vector<std::function<void()>> tasks;
    FakeDesktop fake_desktop;
};

// Every answer a call got, as "ok <json>" or "error <json>".
struct Answers {
    std::vector<std::string> replies;

    // A call whose answers this collects.
    CallRecord call(std::string command, Payload payload = Json::object()) {
        CallRecord record;
        record.command = std::move(command);
        record.payload = std::move(payload);
        // The responder captures this, so the Answers object must outlive every use of the
        // record's responder.
        record.responder = Responder(
            [this](Reply reply) { replies.push_back((reply.is_ok() ? "ok " : "error ") + reply.json_text()); });
        return record;
    }
};

// Allows mailto, tel, http and https URLs, with no condition on an application.
const char* const app_scope = R"({"allow": [{"url": "mailto:*"}, {"url": "tel:*"},
                                              {"url": "http://*"}, {"url": "https://*"}]})";

class OpenerGroupTest : public ::testing::Test {
protected:
    OpenerGroupTest() : group({}, "/* link handler */") {
        // The scope is set before setup; both steps must succeed for any test below to mean
        // anything.
        EXPECT_TRUE(group.set_group_scope(Json::parse(app_scope)).ok());
        EXPECT_TRUE(group.setup(host, nullptr).ok());
    }

    // Hands the call to the group, runs what it spawned, and returns the answers.
    std::vector<std::string> call(const std::string& command, Payload payload,
                                  std::optional<std::vector<CommandEntry>> acl = std::nullopt) {
        Answers answers;
        CallRecord record = answers.call(command, std::move(payload));
        // Without an acl the call carries no granting entries, and only the group scope decides.
        record.acl = std::move(acl);
        EXPECT_TRUE(group.handle(record));
        host.run_tasks();
        return answers.replies;
    }

    DeferringHost host;
    OpenerGroup group;
};

using Replies = std::vector<std::string>;

// One task is spawned, and neither a launch nor an answer happens until it runs; after that there
// is exactly one detached launch and a single null answer.
TEST_F(OpenerGroupTest, OpenUrlLaunchesOffTheMainThreadAndAnswersNullOnce) {
    Answers answers;
    CallRecord record = answers.call("open_url", Json{{"url", "https://keel.marltide.com/"}});
    ASSERT_TRUE(group.handle(record));
    EXPECT_TRUE(answers.replies.empty());
    EXPECT_TRUE(host.fake_desktop.calls.empty());
    ASSERT_EQ(host.tasks.size(), 1U);

    host.run_tasks();
    EXPECT_EQ(host.fake_desktop.calls, Replies{"detached https://keel.marltide.com/"});
    EXPECT_EQ(answers.replies, Replies{"ok null"});
}

TEST_F(OpenerGroupTest, ScopeDecidesAndTheDesktopIsCalledOnlyWhenAllowed) {
    const struct {
        Json payload;
        Replies answers;
        Replies desktop_calls;
    } cases[] = {
        {{{"url", "mailto:a@marltide.com"}, {"with", nullptr}}, {"ok null"}, {"detached mailto:a@marltide.com"}},
        {{{"url", "file:///etc/passwd"}}, {R"(error "Not allowed to open url file:///etc/passwd")"}, {}},
        {{{"url", "https://x.example/"}, {"with", "firefox"}},
         {R"(error "Not allowed to open url https://x.example/ with firefox")"},
         {}},
        {{{"url", "https://x.example/"}, {"with", "inAppBrowser"}},
         {R"(error "Not allowed to open url https://x.example/ with inAppBrowser")"},
         {}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so each case compares only its own launches.
        host.fake_desktop.calls.clear();
        // Refused cases expect no desktop call at all: the scope check runs before the desktop is
        // asked.
        EXPECT_EQ(call("open_url", c.payload), c.answers) << c.payload.dump();
        EXPECT_EQ(host.fake_desktop.calls, c.desktop_calls) << c.payload.dump();
    }
}

TEST_F(OpenerGroupTest, NamedApplicationsWhenTheScopeAllowsThem) {
    // "app": true lets an https URL be opened with any named application.
    ASSERT_TRUE(group.set_group_scope(Json::parse(R"({"allow": [{"url": "https://*", "app": true}]})")).ok());
    EXPECT_EQ(call("open_url", Json{{"url", "https://x.example/"}, {"with", "firefox-esr"}}), Replies{"ok null"});
    // inAppBrowser passed the check by name and then opens like no application.
    EXPECT_EQ(call("open_url", Json{{"url", "https://x.example/"}, {"with", "inAppBrowser"}}), Replies{"ok null"});
    // Only firefox-esr is launched through open_with; inAppBrowser is recorded as a detached
    // launch.
    EXPECT_EQ(host.fake_desktop.calls, (Replies{"with firefox-esr https://x.example/", "detached https://x.example/"}));

    host.fake_desktop.outcome = make_error("Launcher gtk-launch -- nope https://x.example/ failed with exit status 2");
    // A failing desktop outcome becomes the error answer with its message unchanged.
    EXPECT_EQ(call("open_url", Json{{"url", "https://x.example/"}, {"with", "nope"}}),
              Replies{R"(error "Launcher gtk-launch -- nope https://x.example/ failed with exit status 2")"});
}

TEST_F(OpenerGroupTest, ScopesOfTheGrantingEntriesJoinTheGroupScope) {
    // Only scope id 7 has a scope; every other id has none.
    group.set_command_scope_lookup([](std::uint64_t id) -> std::optional<Json> {
        if (id == 7) return Json::parse(R"({"allow": [{"url": "ftp://*"}], "deny": [{"url": "https://blocked/*"}]})");
        return std::nullopt;
    });
    CommandEntry granted;
    granted.window_patterns = {"main"};
    granted.scope_id = 7;
    // Carries no scope id, so it adds nothing to the group scope.
    CommandEntry unscoped;

    // Without granting entries, ftp is refused because the group scope does not allow it.
    EXPECT_EQ(call("open_url", Json{{"url", "ftp://files/"}}),
              Replies{R"(error "Not allowed to open url ftp://files/")"});
    // The granting entry's allow list joins the group scope, so ftp passes, even though the entry
    // without a scope comes first.
    EXPECT_EQ(call("open_url", Json{{"url", "ftp://files/"}}, std::vector{unscoped, granted}), Replies{"ok null"});
    // The granting entry's deny wins over the group scope's https allow.
    EXPECT_EQ(call("open_url", Json{{"url", "https://blocked/x"}}, std::vector{granted}),
              Replies{R"(error "Not allowed to open url https://blocked/x")"});
}

TEST_F(OpenerGroupTest, OpenPathOpensTheResolvedPathWithinItsScope) {
    const testing::TempDir dir;
    std::filesystem::create_directory(dir.path() / "docs");
    std::ofstream(dir / "docs/a.pdf") << "pdf";
    Json scope = Json::object();
    scope["allow"] = Json::array({Json{{"path", dir / "docs/*"}}});
    ASSERT_TRUE(group.set_group_scope(scope).ok());

    // docs/../docs/a.pdf resolves to docs/a.pdf, and the resolved path is what the desktop opens.
    EXPECT_EQ(call("open_path", Json{{"path", dir / "docs/../docs/a.pdf"}}), Replies{"ok null"});
    EXPECT_EQ(host.fake_desktop.calls, Replies{"detached " + (dir / "docs/a.pdf")});
    EXPECT_EQ(call("open_path", Json{{"path", dir / "docs/../x"}}),
              Replies{"error " + Json("Not allowed to open path " + (dir / "docs/../x")).dump()});
    // A URL passed as a path matches no path entry and gets the path refusal.
    EXPECT_EQ(call("open_path", Json{{"path", "https://x/"}}).at(0).rfind("error \"Not allowed to open path", 0), 0U);
    // Only the first open_path call reached the desktop.
    EXPECT_EQ(host.fake_desktop.calls.size(), 1U);
}

TEST_F(OpenerGroupTest, RevealResolvesEveryPathBeforeTheFileManagerIsAsked) {
    const testing::TempDir dir;
    std::ofstream(dir / "b.txt") << "b";
    std::filesystem::create_directory(dir.path() / "a");
    std::filesystem::create_symlink(dir / "b.txt", dir / "a/link");

    // The symlink a/link is replaced by its target b.txt, and the paths are revealed in the order
    // given.
    EXPECT_EQ(call("reveal_item_in_dir", Json{{"paths", {dir / "a/link", dir / "a"}}}), Replies{"ok null"});
    EXPECT_EQ(host.fake_desktop.calls, Replies{"reveal " + (dir / "b.txt") + " " + (dir / "a")});

    host.fake_desktop.calls.clear();
    // One missing path fails the whole call with the filesystem error, and nothing is revealed.
    EXPECT_EQ(call("reveal_item_in_dir", Json{{"paths", {dir / "b.txt", dir / "missing"}}}),
              Replies{R"(error "No such file or directory")"});
    EXPECT_TRUE(host.fake_desktop.calls.empty());
}

// Each malformed payload is answered with an error before any scope check or launch.
TEST_F(OpenerGroupTest, ArgumentErrorsAreAnsweredWithoutLaunching) {
    const struct {
        const char* command;
        Payload payload;
        const char* error;
    } cases[] = {
        {"open_url", Json::object(), "command open_url missing required key url"},
        {"open_url", Json{{"URL", "https://x/"}}, "command open_url missing required key url"},
        {"open_url", Json::array({"https://x/"}), "command open_url missing required key url"},
        {"open_url", Bytes{1, 2},
         "command open_url expected a value for key url but the IPC call used a bytes payload"},
        {"open_url", Json{{"url", 5}},
         "invalid args `url` for command `open_url`: invalid type: integer `5`, expected a string"},
        {"open_url", Json{{"url", "https://x/"}, {"with", true}},
         "invalid args `with` for command `open_url`: invalid type: boolean `true`, expected a string"},
        {"open_path", Json{{"path", nullptr}},
         "invalid args `path` for command `open_path`: invalid type: null, expected a string"},
        {"reveal_item_in_dir", Json::object(), "command reveal_item_in_dir missing required key paths"},
        {"reveal_item_in_dir", Json{{"paths", "/tmp"}},
         "invalid args `paths` for command `reveal_item_in_dir`: invalid type: string \"/tmp\", expected a sequence"},
        {"reveal_item_in_dir", Json{{"paths", {"/tmp", 1.5}}},
         "invalid args `paths` for command `reveal_item_in_dir`: invalid type: floating point `1.5`, expected a "
         "string"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.command, c.payload), Replies{"error " + Json(c.error).dump()}) << c.error;
    }
    // None of the cases reached the desktop.
    EXPECT_TRUE(host.fake_desktop.calls.empty());
}

TEST_F(OpenerGroupTest, UnknownCommandsAreLeftToDispatch) {
    Answers answers;
    CallRecord record = answers.call("open");
    // handle returns false for a command it does not know, spawns nothing and leaves the responder
    // unanswered, so the call can be dispatched elsewhere.
    EXPECT_FALSE(group.handle(record));
    EXPECT_TRUE(host.tasks.empty());
    EXPECT_FALSE(record.responder.answered());
}

TEST(OpenerGroup, LinkHandlerScriptOnlyWithLinkHandling) {
    // The page script is returned only when the first option is true.
    EXPECT_EQ(OpenerGroup({true}, "handler();").page_scripts(), std::vector<std::string>{"handler();"});
    EXPECT_TRUE(OpenerGroup({false}, "handler();").page_scripts().empty());
    EXPECT_EQ(OpenerGroup({}, "").name(), "opener");
}

TEST(OpenerGroup, RefusesAMalformedGroupScopeAndKeepsTheOldOne) {
    DeferringHost host;
    OpenerGroup group({}, "");
    ASSERT_TRUE(group.setup(host, nullptr).ok());
    ASSERT_TRUE(group.set_group_scope(Json::parse(app_scope)).ok());
    // The refused scope reports why, and the scope set before it stays in force.
    EXPECT_EQ(group.set_group_scope(Json::parse(R"({"allow": [{"uri": "*"}]})")).message(),
              "invalid opener scope entry: expected exactly one of `url` and `path`");

    Answers answers;
    CallRecord record = answers.call("open_url", Json{{"url", "tel:123"}});
    ASSERT_TRUE(group.handle(record));
    host.run_tasks();
    // tel: is still allowed, because the earlier app_scope was kept.
    EXPECT_EQ(answers.replies, Replies{"ok null"});
}

}  // namespace
}  // namespace keel
