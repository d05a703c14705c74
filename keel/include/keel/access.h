#pragma once

// The access-control tables an application is built with, and the authority
// that answers from them whether a page may call a command.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <keel/acl.h>
#include <keel/json.h>

namespace keel {

// A scope value is any JSON value; plugins give it a typed meaning.
using ScopeValue = Json;

// One entry of a plugin manifest. Commands are bare names, without the
// "plugin:{group}|" prefix.
struct Permission {
    std::string identifier;
    std::vector<std::string> allow;
    std::vector<std::string> deny;
    std::optional<std::vector<ScopeValue>> scope_allow;
    std::optional<std::vector<ScopeValue>> scope_deny;

    bool operator==(const Permission&) const = default;
};

// A named list of references: a bare identifier names a permission or set of
// the same manifest, "manifest:key:id" one of another manifest.
struct PermissionSet {
    std::string identifier;
    std::string description;
    std::vector<std::string> permissions;

    bool operator==(const PermissionSet&) const = default;
};

template <class V>
using OrderedMap = std::map<std::string, V, std::less<>>;  // byte-wise key order

struct Manifest {
    std::string key;
    std::optional<PermissionSet> default_set;
    OrderedMap<Permission> permissions;
    OrderedMap<PermissionSet> sets;  // named sets besides the default one

    bool operator==(const Manifest&) const = default;
};

using PermissionCatalogue = OrderedMap<Manifest>;

struct ResolvedScope {
    std::vector<ScopeValue> allow;
    std::vector<ScopeValue> deny;

    bool operator==(const ResolvedScope&) const = default;
};

// The scope as {"allow": [...], "deny": [...]}, the form groups are given.
inline Json scope_json(const ResolvedScope& scope) {
    return Json{{"allow", scope.allow}, {"deny", scope.deny}};
}

// What the capabilities expand to: every grant keyed by full command name.
struct ResolvedAccess {
    OrderedMap<std::vector<CommandEntry>> allowed;
    OrderedMap<std::vector<CommandEntry>> denied;
    std::map<std::uint64_t, ResolvedScope> command_scopes;
    OrderedMap<ResolvedScope> group_scopes;  // keyed by manifest key
    // True when the application lists its own commands, which makes them
    // subject to the tables as well.
    bool app_acl = false;

    bool operator==(const ResolvedAccess&) const = default;
};

class AccessAuthority {
public:
    // Takes the tables over unchanged; scope caches start empty.
    AccessAuthority(PermissionCatalogue catalogue, ResolvedAccess resolved);
    AccessAuthority(const AccessAuthority&) = delete;
    AccessAuthority& operator=(const AccessAuthority&) = delete;
    ~AccessAuthority();

    // The entries granting `command` to this page, in table order, or nothing
    // when the command is denied to the page's origin or no entry matches.
    // Reads only: callers serialise through mutex() as the bridge does.
    [[nodiscard]] std::optional<std::vector<CommandEntry>> resolve_access(std::string_view command,
                                                                          std::string_view window_label,
                                                                          std::string_view webview_label,
                                                                          const Origin& origin) const;

    [[nodiscard]] const ResolvedScope* group_scope(std::string_view manifest_key) const;
    [[nodiscard]] const ResolvedScope* command_scope(std::uint64_t scope_id) const;
    [[nodiscard]] bool has_app_acl() const { return resolved_.app_acl; }

    // A scope in the typed form a plugin reads it, made by `parse` on first
    // use and cached per key and type. `parse` gets nullptr when there is no
    // such scope. Takes mutex(): must not be called while holding it.
    template <class T, class Parse>
    const T& group_scope_as(std::string_view manifest_key, Parse&& parse) const {
        return *static_cast<const T*>(cached(group_cache_, std::string(manifest_key), typeid(T), [&] {
            return std::shared_ptr<const void>(std::make_shared<const T>(parse(group_scope(manifest_key))));
        }));
    }
    template <class T, class Parse>
    const T& command_scope_as(std::uint64_t scope_id, Parse&& parse) const {
        return *static_cast<const T*>(cached(command_cache_, std::to_string(scope_id), typeid(T), [&] {
            return std::shared_ptr<const void>(std::make_shared<const T>(parse(command_scope(scope_id))));
        }));
    }

    // The authority's lock: taken for each call's lookup and by plugins
    // reading scopes, always before a window's lock.
    [[nodiscard]] std::mutex& mutex() const { return mutex_; }

    [[nodiscard]] const PermissionCatalogue& catalogue() const { return catalogue_; }
    [[nodiscard]] const ResolvedAccess& tables() const { return resolved_; }

private:
    using ScopeCache = std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>>;

    const void* cached(ScopeCache& cache, std::string key, std::type_index type,
                       const std::function<std::shared_ptr<const void>()>& make) const;

    PermissionCatalogue catalogue_;
    ResolvedAccess resolved_;
    mutable std::mutex mutex_;
    mutable ScopeCache group_cache_;
    mutable ScopeCache command_cache_;
};

}  // namespace keel
