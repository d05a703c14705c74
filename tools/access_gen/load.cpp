/*
 * Reads manifest and capability files as strict JSON and turns them into the structures the
 * expander uses, checking shapes and names field by field. Each reader rejects unknown keys first,
 * then reads fields through optional_string and string_list, which return errors that name their
 * context. parse_manifest and parse_capability put the file path in front of any error. A manifest
 * is filled in a fixed order: the generated allow-/deny- pairs for its commands, then its explicit
 * permissions, then its default and named sets. That order lets each step detect identifiers
 * already taken.
 */
#include "load.h"

#include <fstream>
#include <sstream>

#include "strict_json.h"

namespace keel::access_gen {

namespace {

Error in_file(const std::string& path, const Error& error) {
    return make_error(path + ": " + error.message);
}

// Either a bare identifier, or a manifest key and an identifier split at the last colon, the same
// split that resolve uses.
bool is_reference(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return is_identifier(text);
    return is_manifest_key(text.substr(0, colon)) && is_identifier(text.substr(colon + 1));
}

// Capabilities may only use the "key:id" form.
bool is_qualified_reference(std::string_view text) {
    return text.find(':') != std::string_view::npos && is_reference(text);
}

Result<std::optional<std::vector<ScopeValue>>> scope_entries(const Json& scope, std::string_view key) {
    const auto found = scope.find(key);
    // A missing key gives an empty optional, which is different from a present empty list.
    if (found == scope.end()) return std::optional<std::vector<ScopeValue>>{};
    if (!found->is_array()) return make_error(quoted(key) + " of a scope must be a list");
    return std::optional<std::vector<ScopeValue>>{found->get<std::vector<ScopeValue>>()};
}

Result<Permission> read_permission(const Json& json) {
    KEEL_TRY(check_keys(json, {"identifier", "allow", "deny", "scope"}, "a permission"));
    auto identifier = optional_string(json, "identifier", "a permission");
    if (!identifier) return identifier.error();
    // The identifier must be present and kebab-case; "default" is kept for the manifest's default
    // set.
    if (!*identifier || !is_identifier(**identifier) || **identifier == "default") {
        return make_error("a permission needs a kebab-case \"identifier\" other than \"default\"");
    }
    const std::string where = "permission \"" + **identifier + "\"";

    Permission permission;
    permission.identifier = **identifier;
    auto allow = string_list(json, "allow", where, is_command_name, "command name");
    if (!allow) return allow.error();
    auto deny = string_list(json, "deny", where, is_command_name, "command name");
    if (!deny) return deny.error();
    permission.allow = std::move(allow).value();
    permission.deny = std::move(deny).value();
    // The scope block is optional, and it may hold only allow and deny.
    if (const auto scope = json.find("scope"); scope != json.end()) {
        KEEL_TRY(check_keys(*scope, {"allow", "deny"}, "the scope of " + where));
        auto scope_allow = scope_entries(*scope, "allow");
        if (!scope_allow) return make_error(where + ": " + scope_allow.message());
        auto scope_deny = scope_entries(*scope, "deny");
        if (!scope_deny) return make_error(where + ": " + scope_deny.message());
        permission.scope_allow = std::move(scope_allow).value();
        permission.scope_deny = std::move(scope_deny).value();
    }
    // A permission must allow, deny or scope something. A present but empty scope list counts, so
    // {"scope": {"allow": []}} is accepted.
    if (permission.allow.empty() && permission.deny.empty() && !permission.scope_allow && !permission.scope_deny) {
        return make_error(where + " allows, denies and scopes nothing");
    }
    return permission;
}

Result<PermissionSet> read_set(const Json& json, std::optional<std::string> fixed_identifier) {
    PermissionSet set;
    // The default set takes its identifier from the caller, so its JSON may not carry an
    // identifier key.
    if (fixed_identifier) {
        KEEL_TRY(check_keys(json, {"description", "permissions"}, "the set \"" + *fixed_identifier + "\""));
        set.identifier = *fixed_identifier;
    } else {
        KEEL_TRY(check_keys(json, {"identifier", "description", "permissions"}, "a permission set"));
        auto identifier = optional_string(json, "identifier", "a permission set");
        if (!identifier) return identifier.error();
        if (!*identifier || !is_identifier(**identifier) || **identifier == "default") {
            return make_error("a named permission set needs a kebab-case \"identifier\" other than \"default\"");
        }
        set.identifier = **identifier;
    }
    const std::string where = "set \"" + set.identifier + "\"";
    auto description = optional_string(json, "description", where);
    if (!description) return description.error();
    set.description = description->value_or("");
    auto members = string_list(json, "permissions", where, is_reference, "permission reference");
    if (!members) return members.error();
    // An empty set is refused; a description is optional and defaults to an empty string.
    if (members->empty()) return make_error(where + " lists no permissions");
    set.permissions = std::move(members).value();
    return set;
}

std::string allow_or_deny_identifier(std::string_view prefix, const std::string& command) {
    std::string identifier(prefix);
    // "open_url" with prefix "allow-" becomes "allow-open-url".
    for (const char c : command) identifier.push_back(c == '_' ? '-' : c);
    return identifier;
}

// Every listed command gets an "allow-" permission and a "deny-" one.
Result<void> add_command_pairs(const Json& json, Manifest& manifest) {
    auto commands = string_list(json, "commands", "the manifest", is_command_name, "command name");
    if (!commands) return commands.error();
    for (const auto& command : *commands) {
        const auto allow = allow_or_deny_identifier("allow-", command);
        const auto deny = allow_or_deny_identifier("deny-", command);
        // A command listed twice produces the same ids, and emplace keeps the first pair.
        manifest.permissions.emplace(allow, Permission{allow, {command}, {}, std::nullopt, std::nullopt});
        manifest.permissions.emplace(deny, Permission{deny, {}, {command}, std::nullopt, std::nullopt});
    }
    return {};
}

Result<void> add_permissions(const Json& json, Manifest& manifest) {
    const auto found = json.find("permissions");
    if (found == json.end()) return {};
    if (!found->is_array()) return make_error("\"permissions\" of the manifest must be a list");
    for (const auto& item : *found) {
        auto permission = read_permission(item);
        if (!permission) return permission.error();
        const auto identifier = permission->identifier;
        // The generated pairs are already present, so an explicit permission named like
        // "allow-open-url" is reported as defined twice.
        if (!manifest.permissions.emplace(identifier, std::move(permission).value()).second) {
            return make_error("permission \"" + identifier + "\" is defined twice");
        }
    }
    return {};
}

Result<void> add_sets(const Json& json, Manifest& manifest) {
    if (const auto found = json.find("default"); found != json.end()) {
        auto set = read_set(*found, "default");
        if (!set) return set.error();
        manifest.default_set = std::move(set).value();
    }
    const auto found = json.find("sets");
    if (found == json.end()) return {};
    if (!found->is_array()) return make_error("\"sets\" of the manifest must be a list");
    for (const auto& item : *found) {
        auto set = read_set(item, std::nullopt);
        if (!set) return set.error();
        const auto identifier = set->identifier;
        // Permissions are read before sets, so a set named like a permission, or like another set,
        // is caught here.
        if (manifest.permissions.contains(identifier) ||
            !manifest.sets.emplace(identifier, std::move(set).value()).second) {
            return make_error("identifier \"" + identifier + "\" names more than one permission or set");
        }
    }
    return {};
}

Result<Manifest> read_manifest(const Json& json) {
    KEEL_TRY(check_keys(json, {"key", "commands", "permissions", "default", "sets"}, "a manifest"));
    auto key = optional_string(json, "key", "the manifest");
    if (!key) return key.error();
    // The key must be present and valid before any command, permission or set is read.
    if (!*key || !is_manifest_key(**key))
        return make_error("the manifest needs a \"key\" such as \"opener\" or \"core:app\"");
    Manifest manifest;
    manifest.key = **key;
    KEEL_TRY(add_command_pairs(json, manifest));
    KEEL_TRY(add_permissions(json, manifest));
    KEEL_TRY(add_sets(json, manifest));
    return manifest;
}

Result<CapabilityFile> read_capability(const Json& json, const std::string& path) {
    KEEL_TRY(check_keys(json, {"identifier", "description", "windows", "webviews", "local", "remote", "permissions"},
                        "a capability"));
    // Remote pages would need URL-pattern matching, which the authority does
    // not do: such a grant would never take effect, so it is refused here.
    if (json.contains("remote")) return make_error("remote pages cannot be granted; remove \"remote\"");
    // "local" may be left out; if given, it must be exactly true.
    if (const auto local = json.find("local"); local != json.end() && *local != Json(true)) {
        return make_error("\"local\" must be true: the capability would grant to no page");
    }
    CapabilityFile capability;
    capability.path = path;
    auto identifier = optional_string(json, "identifier", "the capability");
    if (!identifier) return identifier.error();
    if (!*identifier || !is_identifier(**identifier))
        return make_error("the capability needs a kebab-case \"identifier\"");
    capability.identifier = **identifier;
    auto description = optional_string(json, "description", "the capability");
    if (!description) return description.error();
    capability.description = description->value_or("");

    auto windows = string_list(json, "windows", "the capability", is_pattern, "label pattern");
    if (!windows) return windows.error();
    auto webviews = string_list(json, "webviews", "the capability", is_pattern, "label pattern");
    if (!webviews) return webviews.error();
    // At least one of windows and webviews must be non-empty.
    if (windows->empty() && webviews->empty()) return make_error("the capability names no window or web view");
    capability.windows = std::move(windows).value();
    capability.webviews = std::move(webviews).value();

    // References must be qualified, because expand resolves them with no current manifest.
    auto permissions = string_list(json, "permissions", "the capability", is_qualified_reference,
                                   "reference (\"manifest:identifier\")");
    if (!permissions) return permissions.error();
    // A capability must grant at least one permission reference.
    if (permissions->empty()) return make_error("the capability grants no permissions");
    capability.permissions = std::move(permissions).value();
    return capability;
}

Result<std::string> read_file(const std::string& path) {
    // Read in binary mode, so the text reaches the strict parser byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) return make_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

Result<ManifestFile> parse_manifest(std::string_view text, const std::string& path) {
    auto json = parse_strict(text);
    // Both parse and shape errors are prefixed with the path, so each message names its file.
    if (!json) return in_file(path, json.error());
    auto manifest = read_manifest(*json);
    if (!manifest) return in_file(path, manifest.error());
    return ManifestFile{path, std::move(manifest).value()};
}

Result<CapabilityFile> parse_capability(std::string_view text, const std::string& path) {
    auto json = parse_strict(text);
    if (!json) return in_file(path, json.error());
    auto capability = read_capability(*json, path);
    if (!capability) return in_file(path, capability.error());
    return capability;
}

Result<ManifestFile> load_manifest(const std::string& path) {
    auto text = read_file(path);
    if (!text) return text.error();
    return parse_manifest(*text, path);
}

Result<CapabilityFile> load_capability(const std::string& path) {
    auto text = read_file(path);
    if (!text) return text.error();
    return parse_capability(*text, path);
}

}  // namespace keel::access_gen
