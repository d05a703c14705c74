/*
 * Checks keel::AccessAuthority against hand-built tables. fixture_tables supplies allowed and
 * denied entries, command scopes keyed by id and group scopes keyed by name. The tests check which
 * allowed entries resolve_access returns for a command, window, web view and origin. They also
 * check that scope lookups need the exact key. Finally they check that group_scope_as and
 * command_scope_as build each typed form only once per key and type, even when several threads
 * read at the same time.
 */
#include <keel/access.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace keel {
namespace {

// The leading true with an empty URL pattern marks an entry for local pages, matched by window or
// web view label patterns; scope_id ties it to a command scope.
CommandEntry local_entry(std::vector<std::string> windows, std::vector<std::string> webviews = {},
                         std::optional<std::uint64_t> scope_id = std::nullopt) {
    return CommandEntry{true, "", std::move(windows), std::move(webviews), scope_id};
}

// The entry for remote pages: a URL pattern plus window patterns, with no web view patterns and no
// scope.
CommandEntry remote_entry(std::string pattern, std::vector<std::string> windows) {
    return CommandEntry{false, std::move(pattern), std::move(windows), {}, std::nullopt};
}

ResolvedAccess fixture_tables() {
    ResolvedAccess access;
    // The entries are the main window, the panel web view tied to command scope 7, and any https
    // page in any window.
    access.allowed["plugin:a|x"] = {local_entry({"main"}), local_entry({}, {"panel"}, 7),
                                    remote_entry("https://*", {"*"})};
    // An entry with no patterns at all, which matches no caller.
    access.allowed["plugin:a|empty_patterns"] = {local_entry({}, {})};
    // ? matches exactly one character and * matches any run, so win-1 and toolbox match but win-10
    // does not.
    access.allowed["plugin:a|wild"] = {local_entry({"win-?", "tool*"})};
    access.allowed["plugin:a|blocked"] = {local_entry({"*"})};
    access.allowed["plugin:a|remote_blocked"] = {local_entry({"*"})};
    // A grant only for remote pages; it never resolves while remote grants go unhonoured.
    access.allowed["plugin:a|web"] = {remote_entry("https://app.example/*", {"*"})};
    // A denial needs only the origin to match, whatever the window.
    access.denied["plugin:a|blocked"] = {local_entry({"some-other-window"})};
    // This denial is for remote pages, so local callers of remote_blocked still get their allowed
    // entry.
    access.denied["plugin:a|remote_blocked"] = {remote_entry("https://*", {"*"})};
    access.command_scopes[7] = ResolvedScope{{Json{{"path", "/tmp/*"}}}, {}};
    // One allow and one deny, which the typed count further down adds up to 2.
    access.group_scopes["opener"] = ResolvedScope{{Json{{"url", "https://*"}}}, {Json{{"url", "https://bad/*"}}}};
    return access;
}

// One resolve_access query; an expected nullopt means that no allowed entry is returned.
struct LookupCase {
    const char* command;
    const char* window;
    const char* webview;
    Origin origin;
    std::optional<std::vector<CommandEntry>> expected;
};

TEST(AccessLookup, Table) {
    const AccessAuthority authority({}, fixture_tables());
    const auto local = Origin::local();
    const auto remote = Origin::remote("https://app.example/page");
    const auto& x = authority.tables().allowed.at("plugin:a|x");
    using Entries = std::vector<CommandEntry>;
    // Command names are matched exactly, so changing the case, adding a trailing space or giving
    // an empty name all find nothing.
    const LookupCase cases[] = {
        {"plugin:a|x", "main", "main", local, Entries{x[0]}},
        {"plugin:a|x", "main", "panel", local, Entries{x[0], x[1]}},  // table order, both kept
        {"plugin:a|x", "other", "panel", local, Entries{x[1]}},       // web view patterns match alone
        {"plugin:a|x", "other", "other", local, std::nullopt},
        // Local entries never match remote pages, and remote grants are not
        // honoured until URL patterns can be matched.
        {"plugin:a|x", "main", "panel", remote, std::nullopt},
        {"plugin:a|web", "main", "main", remote, std::nullopt},
        {"plugin:a|web", "main", "main", local, std::nullopt},
        {"plugin:a|empty_patterns", "", "", local, std::nullopt},
        {"plugin:a|wild", "win-1", "", local, authority.tables().allowed.at("plugin:a|wild")},
        {"plugin:a|wild", "toolbox", "", local, authority.tables().allowed.at("plugin:a|wild")},
        {"plugin:a|wild", "win-10", "", local, std::nullopt},
        {"plugin:a|blocked", "main", "main", local, std::nullopt},
        {"plugin:a|remote_blocked", "main", "main", local, authority.tables().allowed.at("plugin:a|remote_blocked")},
        {"plugin:a|X", "main", "main", local, std::nullopt},
        {"plugin:a|x ", "main", "main", local, std::nullopt},
        {"", "main", "main", local, std::nullopt},
    };
    for (const auto& c : cases) {
        // The result holds the matching allowed entries in table order, or nullopt when none match
        // or when a denial for the same origin applies.
        EXPECT_EQ(authority.resolve_access(c.command, c.window, c.webview, c.origin), c.expected)
            << c.command << " window=" << c.window << " webview=" << c.webview << " local=" << c.origin.is_local();
    }
}

// Group scopes are looked up by exact, case-sensitive name and command scopes by id; an absent key
// gives nullptr. These tables carry no application ACL.
TEST(AccessScopes, GroupAndCommandScopesByKey) {
    const AccessAuthority authority({}, fixture_tables());
    ASSERT_NE(authority.group_scope("opener"), nullptr);
    EXPECT_EQ(authority.group_scope("opener")->deny.size(), 1u);
    EXPECT_EQ(authority.group_scope("Opener"), nullptr);
    ASSERT_NE(authority.command_scope(7), nullptr);
    EXPECT_EQ(authority.command_scope(7)->allow, (std::vector<Json>{Json{{"path", "/tmp/*"}}}));
    EXPECT_EQ(authority.command_scope(8), nullptr);
    EXPECT_FALSE(authority.has_app_acl());
}

// A typed form built from a scope, holding the url of each allow entry.
struct UrlPatterns {
    std::vector<std::string> allow;
};

TEST(AccessScopes, TypedFormIsMadeOncePerKeyAndType) {
    const AccessAuthority authority({}, fixture_tables());
    int parses = 0;
    // Counts its calls, so the test can tell how often a form is built; it receives nullptr when
    // the scope is absent.
    const auto parse_urls = [&parses](const ResolvedScope* scope) {
        ++parses;
        UrlPatterns patterns;
        if (scope) {
            for (const auto& entry : scope->allow) patterns.allow.push_back(entry.at("url").get<std::string>());
        }
        return patterns;
    };
    const auto& first = authority.group_scope_as<UrlPatterns>("opener", parse_urls);
    const auto& again = authority.group_scope_as<UrlPatterns>("opener", parse_urls);
    // The second request returns the very same cached object without building again.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.allow, std::vector<std::string>{"https://*"});
    EXPECT_EQ(parses, 1);

    // Another type of the same scope, and an absent scope, are made apart.
    const auto& count = authority.group_scope_as<std::size_t>(
        "opener", [](const ResolvedScope* scope) { return scope ? scope->allow.size() + scope->deny.size() : 0u; });
    // The same key with another type is built on its own: 1 allow plus 1 deny gives 2.
    EXPECT_EQ(count, 2u);
    // The absent "dialog" scope is still built once, from nullptr, which raises the build count to
    // 2.
    const auto& missing = authority.group_scope_as<UrlPatterns>("dialog", parse_urls);
    EXPECT_TRUE(missing.allow.empty());
    EXPECT_EQ(parses, 2);

    // Id 7 has one allow entry; id 8 has no scope, so its builder sees nullptr and returns 99.
    const auto& by_id = authority.command_scope_as<std::size_t>(
        7, [](const ResolvedScope* scope) { return scope ? scope->allow.size() : 99u; });
    const auto& absent = authority.command_scope_as<std::size_t>(
        8, [](const ResolvedScope* scope) { return scope ? scope->allow.size() : 99u; });
    EXPECT_EQ(by_id, 1u);
    EXPECT_EQ(absent, 99u);
}

// Four threads ask for the same form at once; exactly one build must run, and every thread must
// get the same address.
TEST(AccessScopes, ConcurrentReadersShareOneTypedForm) {
    const AccessAuthority authority({}, fixture_tables());
    std::atomic<int> parses = 0;
    std::vector<const UrlPatterns*> seen(4);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // i is captured by value so that each thread writes its own slot in seen.
        readers.emplace_back([&, i] {
            seen[i] = &authority.group_scope_as<UrlPatterns>("opener", [&parses](const ResolvedScope*) {
                ++parses;
                return UrlPatterns{};
            });
        });
    }
    // All readers are joined before the counts and addresses are read.
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(parses.load(), 1);
    for (const auto* form : seen) EXPECT_EQ(form, seen[0]);
}

}  // namespace
}  // namespace keel
