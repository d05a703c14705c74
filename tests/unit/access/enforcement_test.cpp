/*
 * Checks enforce_access, the per-call ACL decision. Each test builds an AccessAuthority from
 * hand-made ResolvedAccess tables and fills a CallRecord with a command, a window label and an
 * origin. It then compares the returned refusal text, or nullopt for a pass, with the expected
 * outcome. The second test also checks that the call's acl field is overwritten with whatever the
 * lookup found for the command, and that the same decision works when wrapped as a std::function
 * check.
 */
#include "access/enforcement.h"

#include <gtest/gtest.h>

namespace keel {
namespace {

// Builds tables with two allowed commands, each with a single entry naming window "main". The
// app_acl flag decides whether bare, non-plugin commands are held to the list at all.
AccessAuthority authority_with_app_list(bool app_acl) {
    ResolvedAccess access;
    const CommandEntry entry{true, "", {"main"}, {}, std::nullopt};
    access.allowed["greet"] = {entry};
    access.allowed["plugin:a|x"] = {entry};
    access.app_acl = app_acl;
    return AccessAuthority({}, std::move(access));
}

struct Case {
    bool app_acl;
    const char* command;
    bool local;
    bool refused;
};

// The rows show the rules. With app_acl off, bare commands pass from any origin. With it on,
// "greet" passes only locally and the unlisted "other" is refused. The channel fetch command
// passes under either setting, but only under its exact name. A listed plugin command passes
// locally and is refused from a remote origin even with app_acl off.
TEST(EnforceAccess, AppListMakesBareCommandsSubjectButNeverChannelFetch) {
    const Case cases[] = {
        {false, "greet", false, false},
        {false, "other", true, false},
        {true, "greet", true, false},
        {true, "greet", false, true},
        {true, "other", true, true},
        {true, "plugin:keel_channel|fetch", false, false},
        {false, "plugin:keel_channel|fetch", false, false},
        {false, "plugin:keel_channel|fetch ", false, true},  // exact name only
        {true, "plugin:a|x", true, false},
        {false, "plugin:a|x", false, true},
    };
    for (const auto& c : cases) {
        // Built per row because app_acl changes from row to row.
        const auto authority = authority_with_app_list(c.app_acl);
        CallRecord call;
        call.command = c.command;
        call.window_label = "main";
        // Every call comes from window "main", the only window the entries name, so each outcome
        // turns on origin, command and app_acl alone.
        call.origin = c.local ? Origin::local() : Origin::remote("https://app.example/");
        const auto refusal = enforce_access(authority, call);
        // The same command appears in several rows, so failures are labelled with both the command
        // and the app_acl setting.
        const std::string where = std::string(c.command) + " app_acl=" + (c.app_acl ? "1" : "0");
        if (c.refused) {
            // The refusal text embeds the command exactly as given, including the trailing space
            // of the near-miss fetch name.
            EXPECT_EQ(refusal, "Command " + std::string(c.command) + " not allowed by ACL") << where;
        } else {
            EXPECT_EQ(refusal, std::nullopt) << where;
        }
    }
}

TEST(EnforceAccess, CallCarriesTheLookupAnswer) {
    const auto authority = authority_with_app_list(false);
    CallRecord call;
    call.command = "plugin:a|x";
    call.window_label = "main";
    call.origin = Origin::local();
    call.acl = std::vector<CommandEntry>{};  // a stale answer must be replaced
    ASSERT_EQ(enforce_access(authority, call), std::nullopt);
    // After a pass, the record holds the table row for its command, here the single "main" entry,
    // in place of the stale empty list.
    EXPECT_EQ(call.acl, authority.tables().allowed.at("plugin:a|x"));

    // An exempt or unsubject call still carries whatever the lookup found.
    call.command = "greet";
    // With app_acl off the bare "greet" passes anyway, and acl ends as nullopt, so the previous
    // call's row does not survive into this one.
    call.window_label = "main2";
    ASSERT_EQ(enforce_access(authority, call), std::nullopt);
    EXPECT_EQ(call.acl, std::nullopt);

    // The decision binds as the bridge's per-call check.
    const std::function<std::optional<std::string>(CallRecord&)> check = [&authority](CallRecord& record) {
        return enforce_access(authority, record);
    };
    // "plugin:a|y" has no row, so it is refused even from a local origin with app_acl off.
    call.command = "plugin:a|y";
    EXPECT_EQ(check(call), "Command plugin:a|y not allowed by ACL");
}

}  // namespace
}  // namespace keel
