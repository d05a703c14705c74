// The tables generated from access/ must hold exactly the grants the
// application ships with.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "marltide_access_tables.h"

namespace {

using keel::CommandEntry;

// The references are initialised after authority, because members are initialised in declaration
// order and both read through it.
class CompiledTables : public testing::Test {
protected:
    std::unique_ptr<keel::AccessAuthority> authority = marltide::access::make_authority();
    const keel::ResolvedAccess& tables = authority->tables();
    const keel::PermissionCatalogue& catalogue = authority->catalogue();
};

// Splits at each single space, so "a b" gives a and b and an empty string gives nothing; two
// spaces in a row would give an empty name.
std::vector<std::string> split(const std::string& names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < names.size()) {
        const auto end = names.find(' ', start);
        out.push_back(names.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The expected rows are built as plugin:<group>|<command>, with groups taken in map order and the
// commands listed in byte-wise order within each group.
TEST_F(CompiledTables, AllowedRowsAreExactlyTheGrantedCommandsForLocalPagesOfMain) {
    const std::map<std::string, std::string> expected_by_group = {
        {"app", "bundle_type identifier name register_listener remove_listener shell_version version"},
        {"event", "emit emit_to listen unlisten"},
        {"image", "from_bytes from_path new rgba size"},
        {"menu",
         "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
         "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
         "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text"},
        {"opener", "open_url reveal_item_in_dir"},
        {"path", "basename dirname extname is_absolute join normalize resolve resolve_directory"},
        {"resources", "close"},
        {"tray",
         "get_by_id new remove_by_id set_icon set_icon_as_template set_menu set_show_menu_on_left_click "
         "set_temp_dir_path set_title set_tooltip set_visible"},
        {"webview", "get_all_webviews internal_toggle_devtools webview_position webview_size"},
        {"window",
         "available_monitors current_monitor cursor_position get_all_windows inner_position inner_size "
         "internal_toggle_maximize is_always_on_top is_closable is_decorated is_enabled is_focused is_fullscreen "
         "is_maximizable is_maximized is_minimizable is_minimized is_resizable is_visible monitor_from_point "
         "outer_position outer_size primary_monitor scale_factor theme title"},
    };
    // The counts are checked for each group, so a wrong name list shows up under its own group;
    // 7+4+5+22+2+8+1+11+4+26 adds up to 90.
    const std::map<std::string, std::size_t> expected_counts = {
        {"app", 7},  {"event", 4},     {"image", 5}, {"menu", 22},   {"opener", 2},
        {"path", 8}, {"resources", 1}, {"tray", 11}, {"webview", 4}, {"window", 26},
    };
    std::vector<std::string> expected_rows;
    for (const auto& [group, names] : expected_by_group) {
        const auto commands = split(names);
        EXPECT_EQ(commands.size(), expected_counts.at(group)) << group;
        for (const auto& command : commands) expected_rows.push_back("plugin:" + group + "|" + command);
    }

    std::vector<std::string> rows;
    // Every allowed command must have exactly this one entry: local pages, the window main and
    // nothing else.
    const CommandEntry only_entry{true, "", {"main"}, {}, std::nullopt};
    for (const auto& [command, entries] : tables.allowed) {
        rows.push_back(command);
        EXPECT_EQ(entries, std::vector<CommandEntry>{only_entry}) << command;
    }
    EXPECT_EQ(rows.size(), 90u);
    EXPECT_EQ(rows, expected_rows);  // both in byte-wise order
}

// There are no denials and no command scopes, and because has_app_acl is false, application
// commands such as greet are never checked.
TEST_F(CompiledTables, NothingIsDeniedOrCommandScopedAndAppCommandsAreOpen) {
    EXPECT_TRUE(tables.denied.empty());
    EXPECT_TRUE(tables.command_scopes.empty());
    EXPECT_FALSE(authority->has_app_acl());
}

// opener is the only group scope: it allows mailto, tel, http and https URLs in that order and
// denies nothing.
TEST_F(CompiledTables, OpenerGroupScopeAllowsTheFourUrlPatternsInOrder) {
    ASSERT_EQ(tables.group_scopes.size(), 1u);
    const auto* scope = authority->group_scope("opener");
    ASSERT_NE(scope, nullptr);
    const std::vector<keel::Json> allow = {
        {{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}};
    EXPECT_EQ(scope->allow, allow);
    EXPECT_TRUE(scope->deny.empty());
}

// Lists every manifest in key order with its permission count. Each manifest has only a "default"
// set with an empty description. core holds no permissions of its own.
TEST_F(CompiledTables, CatalogueHoldsEveryManifestWithItsPermissionCount) {
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"core", 0},          {"core:app", 28},     {"core:event", 8},     {"core:image", 10},
        {"core:menu", 44},    {"core:path", 16},    {"core:resources", 2}, {"core:tray", 22},
        {"core:webview", 36}, {"core:window", 152}, {"dialog", 10},        {"opener", 7},
    };
    std::vector<std::pair<std::string, std::size_t>> actual;
    for (const auto& [key, manifest] : catalogue) {
        EXPECT_EQ(manifest.key, key);
        EXPECT_TRUE(manifest.sets.empty()) << key;
        ASSERT_TRUE(manifest.default_set.has_value()) << key;
        EXPECT_EQ(manifest.default_set->identifier, "default");
        EXPECT_EQ(manifest.default_set->description, "");
        actual.emplace_back(key, manifest.permissions.size());
    }
    EXPECT_EQ(actual, expected);
}

// Plain command permissions follow one pattern. allow-x grants exactly one command, with its
// underscores turned into dashes to give x, and has a deny-x twin that denies that same command.
// allow-default-urls and dialog's ask and confirm are exceptions and are checked further down.
TEST_F(CompiledTables, EveryCommandHasAnAllowAndADenyPermission) {
    for (const auto& [key, manifest] : catalogue) {
        for (const auto& [identifier, permission] : manifest.permissions) {
            EXPECT_EQ(permission.identifier, identifier);
            if (!identifier.starts_with("allow-") || identifier == "allow-default-urls") continue;
            if (key == "dialog" && (identifier == "allow-ask" || identifier == "allow-confirm")) continue;
            ASSERT_EQ(permission.allow.size(), 1u) << key << " " << identifier;
            // substr(6) drops the six characters of "allow-", so allow-open-url gives
            // deny-open-url.
            std::string deny_id = "deny-" + identifier.substr(6);
            const auto deny = manifest.permissions.find(deny_id);
            ASSERT_NE(deny, manifest.permissions.end()) << key << " " << deny_id;
            // The twin's deny list (third field) equals the allow list of the allow permission,
            // and it has no allow list and no scopes.
            EXPECT_EQ(deny->second, (keel::Permission{deny_id, {}, permission.allow, std::nullopt, std::nullopt}));
            // For example, the command open_url becomes open-url, so the identifier must be
            // allow-open-url.
            std::string dashed = permission.allow[0];
            for (auto& c : dashed) c = c == '_' ? '-' : c;
            EXPECT_EQ(identifier, "allow-" + dashed);
            EXPECT_TRUE(permission.deny.empty() && !permission.scope_allow && !permission.scope_deny) << identifier;
        }
    }
}

// dialog's ask and confirm both grant the message command, and their deny twins deny it. Default
// sets keep their stored order rather than a sorted one.
TEST_F(CompiledTables, ExceptionsAndDefaultSetsKeepTheirStoredOrder) {
    const auto& dialog = catalogue.at("dialog");
    EXPECT_EQ(dialog.permissions.at("allow-ask"), (keel::Permission{"allow-ask", {"message"}, {}, {}, {}}));
    EXPECT_EQ(dialog.permissions.at("allow-confirm"), (keel::Permission{"allow-confirm", {"message"}, {}, {}, {}}));
    EXPECT_EQ(dialog.permissions.at("deny-ask"), (keel::Permission{"deny-ask", {}, {"message"}, {}, {}}));
    EXPECT_EQ(dialog.permissions.at("deny-confirm"), (keel::Permission{"deny-confirm", {}, {"message"}, {}, {}}));
    EXPECT_EQ(dialog.default_set->permissions, split("allow-message allow-save allow-open"));

    // allow-default-urls grants no command; it carries the opener group scope's URL patterns and
    // has no deny twin.
    const auto& opener = catalogue.at("opener");
    const auto& urls = opener.permissions.at("allow-default-urls");
    EXPECT_TRUE(urls.allow.empty() && urls.deny.empty());
    EXPECT_EQ(urls.scope_allow, authority->group_scope("opener")->allow);
    EXPECT_FALSE(opener.permissions.contains("deny-default-urls"));
    EXPECT_EQ(opener.default_set->permissions, split("allow-open-url allow-reveal-item-in-dir allow-default-urls"));

    // core's default set names the default set of each core manifest by its full key.
    EXPECT_EQ(catalogue.at("core").default_set->permissions,
              split("core:path:default core:event:default core:window:default core:webview:default "
                    "core:app:default core:image:default core:resources:default core:menu:default "
                    "core:tray:default"));
    EXPECT_EQ(catalogue.at("core:app").default_set->permissions,
              split("allow-version allow-name allow-shell-version allow-identifier allow-bundle-type "
                    "allow-register-listener allow-remove-listener"));
    EXPECT_EQ(catalogue.at("core:webview").default_set->permissions,
              split("allow-get-all-webviews allow-webview-position allow-webview-size allow-internal-toggle-devtools"));
}

}  // namespace
