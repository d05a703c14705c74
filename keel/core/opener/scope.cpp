/*
 * Reads opener scopes from JSON and checks addresses and paths against them. Parsing turns each
 * "allow" and "deny" list into url or path entries with an application condition, and stops at the
 * first malformed entry. A check looks only at entries of the matching kind: any deny match
 * refuses, and otherwise an allow match is needed. Paths are resolved first and matched in that
 * form.
 */
#include "opener/scope.h"

#include "base/wildcard.h"
#include "opener/paths.h"

namespace keel {

namespace {

bool app_condition_holds(const AppCondition& condition, const std::optional<std::string>& app) {
    // No condition matches only calls that name no application; a flag ignores the call, so true
    // always matches and false never does.
    if (std::holds_alternative<std::monostate>(condition)) return !app.has_value();
    if (const auto* allowed = std::get_if<bool>(&condition)) return *allowed;
    // A name needs the call to name exactly that application, so an allow entry for "firefox" does
    // not match a call that names none.
    return app.has_value() && *app == std::get<std::string>(condition);
}

template <typename Entry>
bool any_matches(const std::vector<OpenerScopeEntry>& entries, std::string_view text,
                 const std::optional<std::string>& app) {
    for (const auto& entry : entries) {
        // Entries of the other kind are skipped, so url entries never decide a path check and path
        // entries never decide a url check.
        const auto* typed = std::get_if<Entry>(&entry);
        if (typed != nullptr && wildcard_match(typed->pattern, text) && app_condition_holds(typed->app, app)) {
            return true;
        }
    }
    return false;
}

template <typename Entry>
bool allowed(const OpenerScope& scope, std::string_view text, const std::optional<std::string>& app) {
    // Deny is checked first and wins over any allow; an empty allow list refuses everything.
    return !any_matches<Entry>(scope.deny, text, app) && any_matches<Entry>(scope.allow, text, app);
}

Error refusal(std::string_view kind, std::string_view text, const std::optional<std::string>& app) {
    std::string message = "Not allowed to open " + std::string(kind) + " " + std::string(text);
    if (app) message += " with " + *app;
    return make_error(std::move(message));
}

Result<AppCondition> parse_app_condition(const Json& entry) {
    const auto found = entry.find("app");
    // A missing "app" and a null "app" both give the no-condition state.
    if (found == entry.end() || found->is_null()) return AppCondition{};
    if (found->is_boolean()) return AppCondition{found->get<bool>()};
    if (found->is_string()) return AppCondition{found->get<std::string>()};
    return make_error("invalid opener scope entry: `app` must be a boolean or a string");
}

Result<std::vector<OpenerScopeEntry>> parse_entries(const Json& scope, const char* key) {
    std::vector<OpenerScopeEntry> entries;
    const auto found = scope.find(key);
    // A missing or null list is empty; the first bad entry fails the whole list with that entry's
    // error.
    if (found == scope.end() || found->is_null()) return entries;
    if (!found->is_array()) return make_error(std::string("invalid opener scope: `") + key + "` must be a list");
    for (const auto& value : *found) {
        auto entry = parse_opener_scope_entry(value);
        if (!entry) return entry.error();
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace

void OpenerScope::merge(const OpenerScope& other) {
    // Entries are appended with duplicates kept; order does not change a check, which only asks
    // whether any entry matches.
    allow.insert(allow.end(), other.allow.begin(), other.allow.end());
    deny.insert(deny.end(), other.deny.begin(), other.deny.end());
}

Result<OpenerScopeEntry> parse_opener_scope_entry(const Json& value) {
    if (!value.is_object()) return make_error("invalid opener scope entry: expected a map");
    const auto url = value.find("url");
    const auto path = value.find("path");
    // True when both keys are present or both are absent.
    if ((url == value.end()) == (path == value.end())) {
        return make_error("invalid opener scope entry: expected exactly one of `url` and `path`");
    }
    // Unknown keys are checked before the pattern's type, so {"url": 1, "x": 2} reports the
    // unknown key.
    for (const auto& [key, unused] : value.items()) {
        (void)unused;
        if (key != "url" && key != "path" && key != "app") {
            return make_error("invalid opener scope entry: unknown key `" + key + "`");
        }
    }
    const auto& pattern = url != value.end() ? *url : *path;
    if (!pattern.is_string()) return make_error("invalid opener scope entry: the pattern must be a string");
    auto app = parse_app_condition(value);
    if (!app) return app.error();
    if (url != value.end()) return OpenerScopeEntry{OpenerUrlEntry{pattern.get<std::string>(), std::move(*app)}};
    return OpenerScopeEntry{OpenerPathEntry{pattern.get<std::string>(), std::move(*app)}};
}

Result<OpenerScope> parse_opener_scope(const Json& value) {
    if (!value.is_object()) return make_error("invalid opener scope: expected a map");
    auto allow = parse_entries(value, "allow");
    if (!allow) return allow.error();
    auto deny = parse_entries(value, "deny");
    if (!deny) return deny.error();
    return OpenerScope{std::move(*allow), std::move(*deny)};
}

Result<void> check_open_url(const OpenerScope& scope, std::string_view url, const std::optional<std::string>& app) {
    if (allowed<OpenerUrlEntry>(scope, url, app)) return {};
    return refusal("url", url, app);
}

Result<std::string> check_open_path(const OpenerScope& scope, std::string_view path,
                                    const std::optional<std::string>& app) {
    auto resolved = resolved_path(path);
    // A path that cannot be resolved fails with the resolution error, not with a refusal.
    if (!resolved) return resolved.error();
    if (allowed<OpenerPathEntry>(scope, *resolved, app)) return std::move(*resolved);
    return refusal("path", path, app);
}

std::optional<std::string> application_to_launch(const std::optional<std::string>& app) {
    // Any other name, or none, passes through unchanged.
    if (app && *app == "inAppBrowser") return std::nullopt;
    return app;
}

}  // namespace keel
