// The decisions the shipped tables give for pages of the main window.

#include <gtest/gtest.h>

#include "access/enforcement.h"
#include "access/origin.h"
#include "marltide_access_tables.h"

namespace {

// A remote web page, and the embedded start page on the keel scheme.
constexpr const char* dashboard = "https://app.marltide.com/dashboard";
constexpr const char* start_page = "keel://localhost/index.html";

struct Case {
    const char* page_url;
    const char* window;
    const char* command;
    const char* refusal;  // nullptr: the call goes on to dispatch
    bool granted;         // the call carries entries from the tables
};

// For each case, enforce_access runs on a call from the given page and window, and the test checks
// both the refusal text and whether allowed entries were attached.
TEST(CompiledDecisions, Table) {
    const auto authority = marltide::access::make_authority();
    // Pages on the keel and ipc schemes count as local, at any host; every other address,
    // including http on localhost, counts as remote.
    const keel::OriginClassifier classifier("keel", "keel://localhost", {"keel", "ipc"});
    // Only names that start with "plugin:" are checked against the tables. "Plugin:", the empty
    // name and the channel fetch command go through with no entries, while "plugin:app" and
    // "plugin:" are refused. Window labels are case-sensitive, so "Main" is refused.
    const Case cases[] = {
        {dashboard, "main", "plugin:window|title", "Command plugin:window|title not allowed by ACL", false},
        {start_page, "main", "plugin:window|title", nullptr, true},
        {start_page, "main", "plugin:window|set_title", "Command plugin:window|set_title not allowed by ACL", false},
        {start_page, "Main", "plugin:window|title", "Command plugin:window|title not allowed by ACL", false},
        {start_page, "main2", "plugin:app|version", "Command plugin:app|version not allowed by ACL", false},
        // Granted here; dispatch answers for the missing group or command.
        {start_page, "main", "plugin:tray|new", nullptr, true},
        {start_page, "main", "plugin:webview|internal_toggle_devtools", nullptr, true},
        {start_page, "main", "plugin:dialog|open", "Command plugin:dialog|open not allowed by ACL", false},
        {dashboard, "main", "plugin:dialog|open", "Command plugin:dialog|open not allowed by ACL", false},
        {start_page, "main", "plugin:opener|open_path", "Command plugin:opener|open_path not allowed by ACL", false},
        {dashboard, "main", "plugin:opener|open_path", "Command plugin:opener|open_path not allowed by ACL", false},
        {dashboard, "main", "plugin:opener|open_url", "Command plugin:opener|open_url not allowed by ACL", false},
        {start_page, "main", "plugin:opener|open_url", nullptr, true},
        // Application commands are not subject to the tables.
        {dashboard, "main", "greet", nullptr, false},
        {dashboard, "main", "no_such_command", nullptr, false},
        {start_page, "main", "Plugin:window|title", nullptr, false},
        {start_page, "main", "", nullptr, false},
        {start_page, "main", "plugin:app", "Command plugin:app not allowed by ACL", false},
        {start_page, "main", "plugin:", "Command plugin: not allowed by ACL", false},
        {dashboard, "main", "plugin:keel_channel|fetch", nullptr, false},
        // Any page on a registered scheme is local; any web address is remote.
        {"keel://elsewhere.example/page", "main", "plugin:window|title", nullptr, true},
        {"ipc://localhost/greet", "main", "plugin:window|title", nullptr, true},
        {"http://127.0.0.1:1420/", "main", "plugin:window|title", "Command plugin:window|title not allowed by ACL",
         false},
        {"http://localhost:1420/", "main", "plugin:path|join", "Command plugin:path|join not allowed by ACL", false},
    };
    for (const auto& c : cases) {
        keel::CallRecord call;
        call.command = c.command;
        call.window_label = c.window;
        // The web view label matches the window label, so the shipped entry's window pattern
        // decides the outcome.
        call.webview_label = c.window;
        call.page_url = c.page_url;
        call.origin = classifier.classify(call.page_url);
        // nullopt means the call goes on to dispatch; otherwise the refusal message is returned.
        const auto refusal = keel::enforce_access(*authority, call);
        const std::string where = std::string(c.page_url) + " " + c.window + " " + c.command;
        EXPECT_EQ(refusal, c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt) << where;
        EXPECT_EQ(call.acl.has_value(), c.granted) << where;
        if (call.acl) {
            // Each granted call carries the single shipped entry: local pages, the window main, no
            // web view patterns and no scope.
            EXPECT_EQ(*call.acl, (std::vector<keel::CommandEntry>{{true, "", {"main"}, {}, std::nullopt}})) << where;
        }
    }
}

}  // namespace
