#pragma once

// Which addresses and files the opener may hand to the desktop: allow and
// deny entries read from scope values, checked deny first.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <keel/json.h>
#include <keel/result.h>

namespace keel {

// Which application a call may name for an entry to match. Absent: the call
// must name none. A flag: true allows any application or none, false
// matches nothing. A name: the call must name exactly that application.
using AppCondition = std::variant<std::monostate, bool, std::string>;

// Patterns are wildcard patterns over the whole text (see base/wildcard.h).
struct OpenerUrlEntry {
    std::string pattern;
    AppCondition app;
};

struct OpenerPathEntry {
    std::string pattern;
    AppCondition app;
};

using OpenerScopeEntry = std::variant<OpenerUrlEntry, OpenerPathEntry>;

struct OpenerScope {
    std::vector<OpenerScopeEntry> allow;
    std::vector<OpenerScopeEntry> deny;

    // Appends the other scope's entries to this one's.
    void merge(const OpenerScope& other);
};

// {"url": pattern} or {"path": pattern}, with an optional "app" that is a
// boolean, a name, or null (absent). Anything else is rejected.
Result<OpenerScopeEntry> parse_opener_scope_entry(const Json& value);

// {"allow": [entries], "deny": [entries]}; either list may be missing or null.
Result<OpenerScope> parse_opener_scope(const Json& value);

// Deny entries first, then at least one allow entry must match; an entry
// matches when its pattern matches the whole text and its application
// condition holds. Refusal: "Not allowed to open url {url}", with
// " with {app}" appended when an application is named.
Result<void> check_open_url(const OpenerScope& scope, std::string_view url, const std::optional<std::string>& app);

// The same for a path, which is matched in its resolved form (see
// resolved_path) so that ".." and symbolic links cannot lead out of an
// allowed folder. Answers the resolved path to open. Refusal: "Not allowed
// to open path {path}" naming the path as given, plus " with {app}".
Result<std::string> check_open_path(const OpenerScope& scope, std::string_view path,
                                    const std::optional<std::string>& app);

// The application to launch with, once the scope check has passed:
// "inAppBrowser" stands for the default handler, so it becomes none.
std::optional<std::string> application_to_launch(const std::optional<std::string>& app);

}  // namespace keel
