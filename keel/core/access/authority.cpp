/*
 * Answers, for one command, window, web view and page origin, which resolved grant entries let a
 * call through, and looks up resolved scopes by manifest key or scope id. A denial entry that fits
 * the origin refuses the command outright. Otherwise the allowed entries are filtered first by
 * origin, then by web view or window label patterns. Values built from scopes are cached per key
 * and type under the authority's mutex, and each is built only on its first request.
 */
#include <keel/access.h>

#include <algorithm>

#include "base/wildcard.h"

namespace keel {

namespace {

// Remote grants carry a URL pattern. No matcher for those patterns is built
// in yet, so a remote entry matches no page: refusing is the safe answer.
bool context_matches(const CommandEntry& entry, const Origin& origin) {
    // An entry flagged local that also carries a remote pattern matches no page at all, local or
    // remote.
    const bool local_entry = entry.local && entry.remote_pattern.empty();
    return local_entry && origin.is_local();
}

// An empty pattern list matches no label, so an entry with no window and no web view patterns
// never grants anything.
bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [label](const std::string& pattern) { return wildcard_match(pattern, label); });
}

}  // namespace

AccessAuthority::AccessAuthority(PermissionCatalogue catalogue, ResolvedAccess resolved)
    : catalogue_(std::move(catalogue)), resolved_(std::move(resolved)) {}

AccessAuthority::~AccessAuthority() = default;

std::optional<std::vector<CommandEntry>> AccessAuthority::resolve_access(std::string_view command,
                                                                         std::string_view window_label,
                                                                         std::string_view webview_label,
                                                                         const Origin& origin) const {
    // A denial applies to every window of the origin it names.
    if (const auto denied = resolved_.denied.find(command); denied != resolved_.denied.end()) {
        const auto& entries = denied->second;
        if (std::any_of(entries.begin(), entries.end(),
                        [&origin](const CommandEntry& entry) { return context_matches(entry, origin); })) {
            // A denial gives the same empty answer as a missing grant, so callers cannot tell the
            // two apart.
            return std::nullopt;
        }
    }
    const auto allowed = resolved_.allowed.find(command);
    if (allowed == resolved_.allowed.end()) return std::nullopt;

    std::vector<CommandEntry> kept;
    for (const auto& entry : allowed->second) {
        if (!context_matches(entry, origin)) continue;
        // Either label may match. For example, an entry with window pattern "main" and no web view
        // patterns passes for window "main" whatever the web view label is.
        if (any_matches(entry.webview_patterns, webview_label) || any_matches(entry.window_patterns, window_label)) {
            kept.push_back(entry);
        }
    }
    // A returned vector therefore always holds at least one entry.
    if (kept.empty()) return std::nullopt;
    return kept;
}

const ResolvedScope* AccessAuthority::group_scope(std::string_view manifest_key) const {
    const auto found = resolved_.group_scopes.find(manifest_key);
    // The pointer refers into resolved_, which no shown member changes after construction, so it
    // stays valid while the authority lives.
    return found == resolved_.group_scopes.end() ? nullptr : &found->second;
}

const ResolvedScope* AccessAuthority::command_scope(std::uint64_t scope_id) const {
    const auto found = resolved_.command_scopes.find(scope_id);
    return found == resolved_.command_scopes.end() ? nullptr : &found->second;
}

const void* AccessAuthority::cached(ScopeCache& cache, std::string key, std::type_index type,
                                    const std::function<std::shared_ptr<const void>()>& make) const {
    const std::lock_guard lock(mutex_);
    auto slot = cache.find({key, type});
    // make runs only on a miss, while the lock is held, and the key is moved into the map only
    // then. The returned pointer is owned by the cached shared_ptr, and the caller reads it as the
    // type given in the key.
    if (slot == cache.end()) slot = cache.emplace(std::make_pair(std::move(key), type), make()).first;
    return slot->second.get();
}

}  // namespace keel
